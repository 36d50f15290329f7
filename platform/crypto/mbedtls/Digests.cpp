// SHA-256, MD5 and PBKDF2-HMAC-SHA1 through the library's message-digest layer.
#include <mbedtls/md.h>
#include <mbedtls/pkcs5.h>

#include <climits>
#include <stdexcept>
#include <string>

#include "platform/crypto/CipherError.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/Sha256.h"
#include "platform/crypto/mbedtls/Check.h"

namespace Crypto {
namespace {
// Turns a null lookup result into an exception, so callers can use the reference without a check
// of their own.
const mbedtls_md_info_t& Info(mbedtls_md_type_t type, const char* name) {
    const mbedtls_md_info_t* info = mbedtls_md_info_from_type(type);
    if (!info) throw CipherError(std::string(name) + " is not in this build of mbed TLS");
    return *info;
}

struct DigestContext {
    mbedtls_md_context_t ctx;
    DigestContext(mbedtls_md_type_t type, bool hmac, const char* name) {
        mbedtls_md_init(&ctx);
        const int status = mbedtls_md_setup(&ctx, &Info(type, name), hmac ? 1 : 0);
        // A constructor that throws runs no destructor, so a half-made context has to be freed
        // here, before CheckMbed throws.
        if (status != 0) mbedtls_md_free(&ctx);
        CheckMbed(status, name);
    }
    ~DigestContext() { mbedtls_md_free(&ctx); }
    // A copy would hold the same library allocations, and both destructors would free them.
    DigestContext(const DigestContext&) = delete;
    DigestContext& operator=(const DigestContext&) = delete;
};
}  // namespace

struct Sha256::Context : DigestContext {
    Context() : DigestContext(MBEDTLS_MD_SHA256, false, "SHA-256 set-up") {}
};

Sha256::Sha256() : context_(new Context) { CheckMbed(mbedtls_md_starts(&context_->ctx), "SHA-256 set-up"); }
Sha256::~Sha256() = default;

void Sha256::Update(ByteView bytes) {
    // An empty span may have a null data pointer; skipping it leaves the hash as it was.
    if (bytes.empty()) return;
    CheckMbed(mbedtls_md_update(&context_->ctx, bytes.data(), bytes.size()), "SHA-256");
}

// Ends the message. Nothing here calls mbedtls_md_starts again, so one object yields one digest
// and the next message needs a new Sha256, as Of does.
Sha256Digest Sha256::Final() {
    Sha256Digest digest{};
    CheckMbed(mbedtls_md_finish(&context_->ctx, digest.data()), "SHA-256");
    return digest;
}

Sha256Digest Sha256::Of(ByteView bytes) {
    Sha256 hash;
    hash.Update(bytes);
    return hash.Final();
}

Md5Digest Md5(ByteView bytes) {
    Md5Digest digest{};
    static const std::uint8_t none = 0;  // an empty span may have a null data pointer
    CheckMbed(
        mbedtls_md(&Info(MBEDTLS_MD_MD5, "MD5"), bytes.empty() ? &none : bytes.data(), bytes.size(), digest.data()),
        "MD5");
    return digest;
}

Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length) {
    // Checked before the casts below, which would otherwise change the values silently: -1
    // iterations would become 4294967295 rounds.
    if (length > UINT32_MAX || iterations <= 0) throw std::length_error("PBKDF2 parameters out of range");
    // The derivation runs HMAC many times on this one context, so it must be set up with the HMAC
    // flag; the digest chosen here also decides the hash PBKDF2 uses.
    DigestContext hmac(MBEDTLS_MD_SHA1, true, "PBKDF2-HMAC-SHA1 set-up");
    Bytes key(length);
    static const std::uint8_t none = 0;
    CheckMbed(mbedtls_pkcs5_pbkdf2_hmac(&hmac.ctx, password.empty() ? &none : password.data(), password.size(),
                                        salt.empty() ? &none : salt.data(), salt.size(),
                                        static_cast<unsigned int>(iterations), static_cast<std::uint32_t>(length),
                                        key.data()),
              "PBKDF2-HMAC-SHA1");
    return key;
}
}  // namespace Crypto
