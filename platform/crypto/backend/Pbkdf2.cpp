#include <openssl/evp.h>

#include <climits>
#include <stdexcept>

#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/backend/Errors.h"

namespace Crypto {
Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length) {
    if (password.size() > INT_MAX || salt.size() > INT_MAX || length > INT_MAX) {
        throw std::length_error("PBKDF2 input too large");
    }
    Bytes key(length);
    // OpenSSL reads a null password as empty; an empty span may have a null data pointer.
    static const char empty = 0;
    const char* pass = password.empty() ? &empty : reinterpret_cast<const char*>(password.data());
    Check(PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                            iterations, EVP_sha1(), static_cast<int>(length), key.data()),
          "PBKDF2-HMAC-SHA1");
    return key;
}
}  // namespace Crypto
