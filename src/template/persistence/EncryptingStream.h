#pragma once
#include <cstdint>
#include <vector>

#include "platform/crypto/Aes256Cbc.h"
#include "platform/files/Files.h"

namespace MorvGames::SaveSystem {
/// Encrypts everything written to it into a file being written.
class EncryptingStream {
public:
    EncryptingStream(AtomicFileWriter& file, Crypto::Aes256CbcEncryptor cipher);

    /// Encrypts `bytes` and writes the completed blocks.
    void Write(Crypto::ByteView bytes);
    /// Writes the final padded block; nothing may be written afterwards.
    void Close();

private:
    AtomicFileWriter& file_;
    Crypto::Aes256CbcEncryptor cipher_;
    std::vector<std::uint8_t> out_;
};
}  // namespace MorvGames::SaveSystem
