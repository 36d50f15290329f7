#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/crypto/Bytes.h"

namespace Crypto {
using Aes256Key = std::array<std::uint8_t, 32>;
using AesIv = std::array<std::uint8_t, 16>;
inline constexpr std::size_t kAesBlockSize = 16;

/// Streaming AES-256-CBC encryption with PKCS #7 padding.
class Aes256CbcEncryptor {
public:
    Aes256CbcEncryptor(const Aes256Key& key, const AesIv& iv);
    ~Aes256CbcEncryptor();
    Aes256CbcEncryptor(const Aes256CbcEncryptor&) = delete;
    Aes256CbcEncryptor& operator=(const Aes256CbcEncryptor&) = delete;
    Aes256CbcEncryptor(Aes256CbcEncryptor&&) noexcept;
    Aes256CbcEncryptor& operator=(Aes256CbcEncryptor&&) noexcept;

    /// Encrypts `in`; writes the completed blocks to `out`, which must have room for
    /// in.size() + 16 bytes. Returns the number of bytes written (a multiple of 16).
    std::size_t Update(ByteView in, std::uint8_t* out);
    /// Pads and encrypts what is left: writes exactly 16 bytes to `out`. Call once, last.
    std::size_t Final(std::uint8_t* out);

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

/// Streaming AES-256-CBC decryption that removes PKCS #7 padding.
class Aes256CbcDecryptor {
public:
    Aes256CbcDecryptor(const Aes256Key& key, const AesIv& iv);
    ~Aes256CbcDecryptor();
    Aes256CbcDecryptor(const Aes256CbcDecryptor&) = delete;
    Aes256CbcDecryptor& operator=(const Aes256CbcDecryptor&) = delete;
    Aes256CbcDecryptor(Aes256CbcDecryptor&&) noexcept;
    Aes256CbcDecryptor& operator=(Aes256CbcDecryptor&&) noexcept;

    /// Decrypts `in`; writes plaintext to `out`, which must have room for in.size() + 16 bytes.
    /// The last block seen is held back until Final, because it may carry the padding.
    /// Returns the number of bytes written.
    std::size_t Update(ByteView in, std::uint8_t* out);
    /// Decrypts the held-back block and strips its padding into `out` (room for 16 bytes);
    /// returns the count. Throws CipherError on bad padding or a partial block.
    std::size_t Final(std::uint8_t* out);

private:
    struct Context;
    std::unique_ptr<Context> context_;
};
}  // namespace Crypto
