/*
 * Implements the streaming AES-256-CBC classes on mbed TLS's generic cipher layer. Both classes
 * share CipherContext, which does the set-up, the streaming and the clean-up; they differ in the
 * operation passed to its constructor and in the label given to CheckMbed for errors. Key,
 * chaining state and unfinished block live in the library context, so calls run from construction
 * through Update to one Final.
 */
#include <mbedtls/cipher.h>

#include <stdexcept>

#include "platform/crypto/Aes256Cbc.h"
#include "platform/crypto/CipherError.h"
#include "platform/crypto/mbedtls/Check.h"

namespace Crypto {
namespace {
// Holds the library context by value. Copying is off because a bitwise copy would share the
// context's inner allocations and free them twice.
struct CipherContext {
    mbedtls_cipher_context_t ctx;
    CipherContext(const Aes256Key& key, const AesIv& iv, mbedtls_operation_t operation) {
        // Must come first: the later calls, mbedtls_cipher_free included, expect an initialised
        // context.
        mbedtls_cipher_init(&ctx);
        const mbedtls_cipher_info_t* info = mbedtls_cipher_info_from_type(MBEDTLS_CIPHER_AES_256_CBC);
        if (!info) {
            mbedtls_cipher_free(&ctx);
            throw CipherError("AES-256-CBC is not in this build of mbed TLS");
        }
        // A constructor that throws does not get its destructor run, so the context is freed by
        // hand before the error goes on.
        try {
            const char* what =
                operation == MBEDTLS_ENCRYPT ? "AES-256-CBC encryption set-up" : "AES-256-CBC decryption set-up";
            // Binds the context to the cipher, which the key, padding and IV calls below depend
            // on.
            CheckMbed(mbedtls_cipher_setup(&ctx, info), what);
            // The key length is in bits: 32 bytes * 8 = 256.
            CheckMbed(mbedtls_cipher_setkey(&ctx, key.data(), 256, operation), what);
            CheckMbed(mbedtls_cipher_set_padding_mode(&ctx, MBEDTLS_PADDING_PKCS7), what);
            CheckMbed(mbedtls_cipher_set_iv(&ctx, iv.data(), iv.size()), what);
            CheckMbed(mbedtls_cipher_reset(&ctx), what);
        } catch (...) {
            mbedtls_cipher_free(&ctx);
            throw;
        }
    }
    ~CipherContext() { mbedtls_cipher_free(&ctx); }
    CipherContext(const CipherContext&) = delete;
    CipherContext& operator=(const CipherContext&) = delete;

    // The library writes whole blocks and, when decrypting, holds the last block back for the
    // padding, as the interface promises; `out` has room for in.size() + 16 bytes.
    std::size_t Update(ByteView in, std::uint8_t* out, const char* what) {
        // An empty span may have a null data pointer, so the library is not called for it.
        if (in.empty()) return 0;
        std::size_t written = 0;
        CheckMbed(mbedtls_cipher_update(&ctx, in.data(), in.size(), out, &written), what);
        return written;
    }
    std::size_t Final(std::uint8_t* out, const char* what) {
        std::size_t written = 0;
        // Encrypting, this writes the padded last block, a full 16 bytes even when the input ended
        // on a block boundary. Decrypting, it checks the padding and reports only the plaintext
        // bytes before it.
        CheckMbed(mbedtls_cipher_finish(&ctx, out, &written), what);
        return written;
    }
};
}  // namespace

// Separate types because each public class declares its own nested Context; the inherited
// constructor passes key, IV and operation on.
struct Aes256CbcEncryptor::Context : CipherContext {
    using CipherContext::CipherContext;
};
struct Aes256CbcDecryptor::Context : CipherContext {
    using CipherContext::CipherContext;
};

Aes256CbcEncryptor::Aes256CbcEncryptor(const Aes256Key& key, const AesIv& iv)
    : context_(new Context(key, iv, MBEDTLS_ENCRYPT)) {}
// Defaulted where Context is complete, as unique_ptr needs to delete it. Moving hands over the
// pointer, not the library context, and leaves the source without one.
Aes256CbcEncryptor::~Aes256CbcEncryptor() = default;
Aes256CbcEncryptor::Aes256CbcEncryptor(Aes256CbcEncryptor&&) noexcept = default;
Aes256CbcEncryptor& Aes256CbcEncryptor::operator=(Aes256CbcEncryptor&&) noexcept = default;

std::size_t Aes256CbcEncryptor::Update(ByteView in, std::uint8_t* out) {
    return context_->Update(in, out, "AES-256-CBC encryption");
}
std::size_t Aes256CbcEncryptor::Final(std::uint8_t* out) { return context_->Final(out, "AES-256-CBC encryption"); }

Aes256CbcDecryptor::Aes256CbcDecryptor(const Aes256Key& key, const AesIv& iv)
    : context_(new Context(key, iv, MBEDTLS_DECRYPT)) {}
Aes256CbcDecryptor::~Aes256CbcDecryptor() = default;
Aes256CbcDecryptor::Aes256CbcDecryptor(Aes256CbcDecryptor&&) noexcept = default;
Aes256CbcDecryptor& Aes256CbcDecryptor::operator=(Aes256CbcDecryptor&&) noexcept = default;

// Given 32 bytes at the start, this writes 16 and holds 16 back until more input or Final.
std::size_t Aes256CbcDecryptor::Update(ByteView in, std::uint8_t* out) {
    return context_->Update(in, out, "AES-256-CBC decryption");
}
std::size_t Aes256CbcDecryptor::Final(std::uint8_t* out) { return context_->Final(out, "AES-256-CBC decryption"); }
}  // namespace Crypto
