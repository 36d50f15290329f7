// encrypt, decrypt and verify: the file format alone, no assets.
#include <cstdio>
#include <exception>

#include "Commands.h"
#include "Failure.h"
#include "persistence/Encryption.h"
#include "persistence/SavePassword.h"
#include "platform/files/Files.h"

using MorvGames::SaveSystem::Encryption;
using MorvGames::SaveSystem::SavePassword;

namespace SaveTool {
int Verify(const std::vector<std::string>& args) {
    try {
        // Only the checks are wanted; the payload goes nowhere.
        Encryption::DecryptFile(args[0], "/dev/null", SavePassword());
    } catch (...) {
        std::printf("%s: %s\n", args[0].c_str(), DescribeFailure(std::current_exception()).c_str());
        return 1;
    }
    std::printf("%s: ok\n", args[0].c_str());
    return 0;
}

int Encrypt(const std::vector<std::string>& args) {
    Encryption::EncryptFile(args[0], args[1], SavePassword());
    return 0;
}

int Decrypt(const std::vector<std::string>& args) {
    try {
        Encryption::DecryptFile(args[0], args[1], SavePassword());
    } catch (...) {
        // An unverified payload must not be mistaken for a good one later.
        Files::Delete(args[1]);
        std::fprintf(stderr, "%s: %s\n", args[0].c_str(), DescribeFailure(std::current_exception()).c_str());
        return 1;
    }
    return 0;
}
}  // namespace SaveTool
