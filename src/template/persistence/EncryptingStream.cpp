/*
 * Encrypts each piece into one reused buffer and hands it to out_ before the next piece overwrites
 * it, so out_ must not keep the view.
 */
#include "persistence/EncryptingStream.h"

#include <algorithm>

#include "persistence/Encryption.h"

namespace MorvGames::SaveSystem {
EncryptingStream::EncryptingStream(std::function<void(Crypto::ByteView)> out, Crypto::Aes256CbcEncryptor cipher)
    : out_(std::move(out)), cipher_(std::move(cipher)), buffer_(Encryption::BufferSize + Crypto::kAesBlockSize) {}

void EncryptingStream::Write(Crypto::ByteView bytes) {
    while (!bytes.empty()) {
        // With a BufferSize of 131072, 300000 bytes go through as 131072, 131072 and 37856.
        auto piece = bytes.first(std::min<std::size_t>(bytes.size(), Encryption::BufferSize));
        out_({buffer_.data(), cipher_.Update(piece, buffer_.data())});
        bytes = bytes.subspan(piece.size());
    }
}

void EncryptingStream::Close() { out_({buffer_.data(), cipher_.Final(buffer_.data())}); }
}  // namespace MorvGames::SaveSystem
