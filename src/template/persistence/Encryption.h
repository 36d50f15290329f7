#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace MorvGames::SaveSystem {
/// The encrypted file format of save files. A file is:
///   16 bytes IV | 16 bytes salt | AES-256-CBC (PKCS #7) of
///   [payload length: int64 LE | FcTag: uint64 LE | payload | SHA-256 of the payload],
/// keyed by PBKDF2-HMAC-SHA1 (1000 iterations) of the password with the salt.
class Encryption {
public:
    /// Chunk size in which payload bytes are streamed.
    static constexpr std::int32_t BufferSize = 131072;
    /// Written inside the encrypted part of every file and checked on reading.
    static constexpr std::uint64_t FcTag = 0xBA11C4A1'5AFE7A6Eull;

    /// Where bytes go, chunk after chunk; a chunk is valid during the call only.
    using Sink = std::function<void(Crypto::ByteView)>;

    /// Encrypts the plain file `inFile` into `outFile`, crash-safely: the new file is written beside
    /// `outFile`, flushed to disk and renamed over it, so `outFile` holds either its old content or
    /// the whole new file. Throws FileError (also when `outFile` is a link or anything but a
    /// regular file) or CipherError; `outFile` is then left as it was.
    static void EncryptFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                            std::string_view password);
    /// Encrypts `plain`, held in memory, into `outFile` as EncryptFile does: no plain byte is
    /// written to any file.
    static void EncryptBytes(Crypto::ByteView plain, const std::filesystem::path& outFile, std::string_view password);
    /// Encrypts the plain file `inFile` into `out`, in order (for a stream that cannot be replaced).
    static void EncryptFileTo(const std::filesystem::path& inFile, const Sink& out, std::string_view password);

    /// Decrypts `inFile` into `outFile` (created or emptied), then checks it. Throws
    /// CryptoHelpException "File destroyed" (tag or digest wrong; the output then holds the
    /// unverified payload, or nothing when the tag was wrong) or "File size mismatch" (the stored
    /// length does not fit the file), CipherError (not whole blocks, bad padding), EndOfDataError
    /// (too short for the header) or FileError.
    static void DecryptFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                            std::string_view password);
    /// Decrypts `inFile` into memory and checks it; the payload is returned only once it verified.
    /// A stored length above `maxLength` is refused with RecordTooLongError before anything is
    /// allocated for it. Throws as DecryptFile does.
    static Crypto::Bytes DecryptToMemory(const std::filesystem::path& inFile, std::string_view password,
                                         std::int64_t maxLength);
    /// Decrypts `inFile` into `out` chunk by chunk as it goes (the bytes are not yet verified when
    /// they arrive; a null `out` drops them), then checks it. Throws as DecryptFile does.
    static void DecryptFileTo(const std::filesystem::path& inFile, const Sink& out, std::string_view password);
};
}  // namespace MorvGames::SaveSystem
