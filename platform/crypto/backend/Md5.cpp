/*
 * Computes an MD5 digest with a single EVP call, whose failure Check turns into a CipherError.
 */
#include <openssl/evp.h>

#include "platform/crypto/Md5.h"
#include "platform/crypto/backend/Errors.h"

namespace Crypto {
Md5Digest Md5(ByteView bytes) {
    Md5Digest digest{};
    unsigned int length = 0;
    Check(EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr), "MD5");
    return digest;
}
}  // namespace Crypto
