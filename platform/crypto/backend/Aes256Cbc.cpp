/*
 * Implements the streaming AES-256-CBC classes on OpenSSL's EVP interface. Each object owns one
 * EVP context, which carries the key, the chaining state and any unfinished block from the
 * constructor through the Update calls to Final. Check turns a failed EVP status into a
 * CipherError. PKCS #7 padding is the EVP default, so no call here switches it on.
 */
#include <openssl/evp.h>

#include <climits>
#include <stdexcept>

#include "platform/crypto/Aes256Cbc.h"
#include "platform/crypto/CipherError.h"
#include "platform/crypto/backend/Errors.h"

namespace Crypto {
namespace {
// Sole owner of an EVP context; a copy would free the same pointer twice.
struct CipherContext {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    CipherContext() {
        if (!ctx) throw CipherError("cannot create a cipher context");
    }
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
    CipherContext(const CipherContext&) = delete;
    CipherContext& operator=(const CipherContext&) = delete;
};

// The 32 bytes kept back from INT_MAX leave room for output that runs up to a block past the
// input, so the written count still fits an int.
int ChunkLength(ByteView in) {
    // The EVP interface takes int lengths; callers stream in chunks far below this.
    if (in.size() > static_cast<std::size_t>(INT_MAX - 32)) throw std::length_error("cipher chunk too large");
    return static_cast<int>(in.size());
}
}  // namespace

struct Aes256CbcEncryptor::Context : CipherContext {};
struct Aes256CbcDecryptor::Context : CipherContext {};

// context_ is already built when Check runs, so a failed set-up still frees the EVP context.
Aes256CbcEncryptor::Aes256CbcEncryptor(const Aes256Key& key, const AesIv& iv) : context_(new Context) {
    Check(EVP_EncryptInit_ex(context_->ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data()),
          "AES-256-CBC encryption set-up");
}

// Defaulted here because unique_ptr needs the complete Context to delete it. A moved-from object
// has no context and must not be used for Update or Final.
Aes256CbcEncryptor::~Aes256CbcEncryptor() = default;
Aes256CbcEncryptor::Aes256CbcEncryptor(Aes256CbcEncryptor&&) noexcept = default;
Aes256CbcEncryptor& Aes256CbcEncryptor::operator=(Aes256CbcEncryptor&&) noexcept = default;

// Feeding 20 bytes to a new object writes 16 and keeps 4; Final then pads those 4 with twelve
// bytes of value 12.
std::size_t Aes256CbcEncryptor::Update(ByteView in, std::uint8_t* out) {
    int written = 0;
    Check(EVP_EncryptUpdate(context_->ctx, out, &written, in.data(), ChunkLength(in)), "AES-256-CBC encryption");
    return static_cast<std::size_t>(written);
}

std::size_t Aes256CbcEncryptor::Final(std::uint8_t* out) {
    int written = 0;
    Check(EVP_EncryptFinal_ex(context_->ctx, out, &written), "AES-256-CBC encryption");
    return static_cast<std::size_t>(written);
}

Aes256CbcDecryptor::Aes256CbcDecryptor(const Aes256Key& key, const AesIv& iv) : context_(new Context) {
    Check(EVP_DecryptInit_ex(context_->ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data()),
          "AES-256-CBC decryption set-up");
}

Aes256CbcDecryptor::~Aes256CbcDecryptor() = default;
Aes256CbcDecryptor::Aes256CbcDecryptor(Aes256CbcDecryptor&&) noexcept = default;
Aes256CbcDecryptor& Aes256CbcDecryptor::operator=(Aes256CbcDecryptor&&) noexcept = default;

std::size_t Aes256CbcDecryptor::Update(ByteView in, std::uint8_t* out) {
    int written = 0;
    Check(EVP_DecryptUpdate(context_->ctx, out, &written, in.data(), ChunkLength(in)), "AES-256-CBC decryption");
    return static_cast<std::size_t>(written);
}

// Bad padding shows up only here, after Update has already handed out the earlier plaintext.
std::size_t Aes256CbcDecryptor::Final(std::uint8_t* out) {
    int written = 0;
    Check(EVP_DecryptFinal_ex(context_->ctx, out, &written), "AES-256-CBC decryption");
    return static_cast<std::size_t>(written);
}
}  // namespace Crypto
