#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/crypto/Aes256Cbc.h"
#include "platform/files/FileReader.h"

namespace MorvGames::SaveSystem {
/// Decrypts a file from where it stands to its end.
class DecryptingStream {
public:
    DecryptingStream(FileReader& file, Crypto::Aes256CbcDecryptor cipher);

    /// Reads up to `size` plain bytes; fewer only when the data ends. Throws CipherError when the
    /// end is reached and the final block is partial or badly padded.
    std::size_t Read(std::uint8_t* out, std::size_t size);
    /// Decrypts what is left unread, so that the final block's padding is checked; throws
    /// CipherError when it is wrong. The bytes left are dropped.
    void Close();

private:
    bool Refill();

    FileReader& file_;
    Crypto::Aes256CbcDecryptor cipher_;
    std::vector<std::uint8_t> cipherChunk_;
    std::vector<std::uint8_t> plain_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool finished_ = false;
};
}  // namespace MorvGames::SaveSystem
