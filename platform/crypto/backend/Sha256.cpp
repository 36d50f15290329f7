/*
 * Keeps one EVP digest context per object: the constructor sets it up, Update feeds it and Final
 * closes it, with Check turning a failed status into a CipherError.
 */
#include <openssl/evp.h>

#include "platform/crypto/CipherError.h"
#include "platform/crypto/Sha256.h"
#include "platform/crypto/backend/Errors.h"

namespace Crypto {
struct Sha256::Context {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(ctx); }
};

Sha256::Sha256() : context_(new Context) {
    // Context does not test its own allocation, so this must come before the first EVP call.
    if (!context_->ctx) throw CipherError("cannot create a digest context");
    Check(EVP_DigestInit_ex(context_->ctx, EVP_sha256(), nullptr), "SHA-256 set-up");
}

Sha256::~Sha256() = default;

void Sha256::Update(ByteView bytes) { Check(EVP_DigestUpdate(context_->ctx, bytes.data(), bytes.size()), "SHA-256"); }

Sha256Digest Sha256::Final() {
    Sha256Digest digest{};
    Check(EVP_DigestFinal_ex(context_->ctx, digest.data(), nullptr), "SHA-256");
    return digest;
}

Sha256Digest Sha256::Of(ByteView bytes) {
    Sha256 hash;
    hash.Update(bytes);
    return hash.Final();
}
}  // namespace Crypto
