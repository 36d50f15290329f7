/*
 * Serves plain bytes out of one decrypted chunk at a time. The unread part of plain_ lies between
 * begin_ and end_, and Read calls Refill only when that range is empty.
 */
#include "persistence/DecryptingStream.h"

#include <algorithm>
#include <cstring>

#include "persistence/Encryption.h"

namespace MorvGames::SaveSystem {
DecryptingStream::DecryptingStream(FileReader& file, Crypto::Aes256CbcDecryptor cipher)
    : file_(file),
      cipher_(std::move(cipher)),
      cipherChunk_(Encryption::BufferSize),
      plain_(Encryption::BufferSize + Crypto::kAesBlockSize) {}

std::size_t DecryptingStream::Read(std::uint8_t* out, std::size_t size) {
    std::size_t total = 0;
    while (total < size) {
        // Refill may succeed with no plain bytes; the loop then takes nothing and asks again.
        if (begin_ == end_ && !Refill()) break;
        std::size_t take = std::min(size - total, end_ - begin_);
        std::memcpy(out + total, plain_.data() + begin_, take);
        begin_ += take;
        total += take;
    }
    return total;
}

void DecryptingStream::Close() {
    while (Refill()) {
    }
}

// Decrypts the next chunk of the file; false once the final block has been delivered.
bool DecryptingStream::Refill() {
    if (finished_) return false;
    begin_ = 0;
    std::size_t got = file_.Read(cipherChunk_.data(), cipherChunk_.size());
    if (got > 0) {
        end_ = cipher_.Update({cipherChunk_.data(), got}, plain_.data());
    } else {
        // An empty read counts as the end of the file. Setting the flag first means Final runs
        // once, even if it throws.
        finished_ = true;
        end_ = cipher_.Final(plain_.data());
    }
    return true;
}
}  // namespace MorvGames::SaveSystem
