/*
 * Checks a save by decrypting it into a scratch file and reading the plain bytes back; Verdict
 * drops those bytes and keeps only the outcome.
 */
#include "Verdict.h"

#include <unistd.h>

#include <exception>

#include "Failure.h"
#include "persistence/Encryption.h"
#include "persistence/SavePassword.h"
#include "platform/files/Files.h"

namespace fs = std::filesystem;
using MorvGames::SaveSystem::Encryption;
using MorvGames::SaveSystem::SavePassword;

namespace SaveTool {
std::string DecryptToMemory(const fs::path& file) {
    std::string scratch = (fs::temp_directory_path() / "ballchain-save-XXXXXX").string();
    // mkstemp writes the chosen name over the X's, so scratch holds the real path from here on.
    int fd = ::mkstemp(scratch.data());
    if (fd < 0) throw FileError("cannot create a scratch file in " + fs::temp_directory_path().string());
    ::close(fd);
    // Removes the plain record on return and on a throw alike; the error_code overload keeps the
    // destructor from throwing during unwinding.
    struct Remove {
        fs::path path;
        ~Remove() {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    } cleanup{scratch};
    Encryption::DecryptFile(file, scratch, SavePassword());
    return Files::ReadAll(scratch);
}

std::string Verdict(const fs::path& file) {
    try {
        DecryptToMemory(file);
        return "ok";
    } catch (...) {
        return DescribeFailure(std::current_exception());
    }
}
}  // namespace SaveTool
