#pragma once
#include <stdexcept>
#include <string>

namespace MorvGames::SaveSystem {
/// An encrypted file that the format check rejects ("File destroyed", "File size mismatch"),
/// as opposed to a file that cannot be read at all (FileError) or a cipher failure (CipherError).
class CryptoHelpException : public std::runtime_error {
public:
    explicit CryptoHelpException(const std::string& msg) : std::runtime_error(msg) {}
};
}  // namespace MorvGames::SaveSystem

namespace MorvGames::SaveSystem {
/// A file that may be a sound save, but whose record is longer than its reader accepts: refused
/// before it is read, so that no stored length can make the reader allocate past its limit.
class RecordTooLongError : public std::runtime_error {
public:
    explicit RecordTooLongError(const std::string& msg) : std::runtime_error(msg) {}
};
}  // namespace MorvGames::SaveSystem
