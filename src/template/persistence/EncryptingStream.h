#pragma once
#include <cstdint>
#include <vector>

#include <functional>
#include "platform/crypto/Aes256Cbc.h"

#include "platform/crypto/Bytes.h"

namespace MorvGames::SaveSystem {
/// Encrypts everything written to it, handing the encrypted bytes on to `out`.
class EncryptingStream {
public:
    EncryptingStream(std::function<void(Crypto::ByteView)> out, Crypto::Aes256CbcEncryptor cipher);

    /// Encrypts `bytes` and writes the completed blocks.
    void Write(Crypto::ByteView bytes);
    /// Writes the final padded block; nothing may be written afterwards.
    void Close();

private:
    std::function<void(Crypto::ByteView)> out_;
    Crypto::Aes256CbcEncryptor cipher_;
    std::vector<std::uint8_t> buffer_;
};
}  // namespace MorvGames::SaveSystem
