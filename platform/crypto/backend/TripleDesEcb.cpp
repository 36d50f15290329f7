/*
 * Runs two-key Triple DES over a whole buffer at once. Both public functions go through Run and
 * differ only in the direction flag; the PKCS #7 padding that EVP applies by default is added or
 * checked in its final call.
 */
#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <stdexcept>

#include "platform/crypto/CipherError.h"
#include "platform/crypto/TripleDesEcb.h"
#include "platform/crypto/backend/Errors.h"

namespace Crypto {
namespace {
Bytes Run(const TripleDesKey& key, ByteView in, bool encrypt) {
    if (in.size() > static_cast<std::size_t>(INT_MAX - 16)) throw std::length_error("Triple DES input too large");
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx) throw CipherError("cannot create a cipher context");
    Check(EVP_CipherInit_ex(ctx.get(), EVP_des_ede_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0),
          "Triple DES set-up");
    // Padding adds 1 to 8 bytes: 5 bytes encrypt to 8, and 8 bytes to 16.
    Bytes out(in.size() + 8);
    int head = 0;
    int tail = 0;
    Check(EVP_CipherUpdate(ctx.get(), out.data(), &head, in.data(), static_cast<int>(in.size())), "Triple DES");
    // The last block goes straight after the head bytes already written.
    Check(EVP_CipherFinal_ex(ctx.get(), out.data() + head, &tail), "Triple DES");
    out.resize(static_cast<std::size_t>(head + tail));
    return out;
}
}  // namespace

Bytes TripleDesEcbEncrypt(const TripleDesKey& key, ByteView plain) { return Run(key, plain, true); }
Bytes TripleDesEcbDecrypt(const TripleDesKey& key, ByteView cipher) { return Run(key, cipher, false); }
}  // namespace Crypto
