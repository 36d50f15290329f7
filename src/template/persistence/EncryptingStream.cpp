#include "persistence/EncryptingStream.h"

#include <algorithm>

#include "persistence/Encryption.h"

namespace MorvGames::SaveSystem {
EncryptingStream::EncryptingStream(AtomicFileWriter& file, Crypto::Aes256CbcEncryptor cipher)
    : file_(file), cipher_(std::move(cipher)), out_(Encryption::BufferSize + Crypto::kAesBlockSize) {}

void EncryptingStream::Write(Crypto::ByteView bytes) {
    while (!bytes.empty()) {
        auto piece = bytes.first(std::min<std::size_t>(bytes.size(), Encryption::BufferSize));
        file_.Write(out_.data(), cipher_.Update(piece, out_.data()));
        bytes = bytes.subspan(piece.size());
    }
}

void EncryptingStream::Close() { file_.Write(out_.data(), cipher_.Final(out_.data())); }
}  // namespace MorvGames::SaveSystem
