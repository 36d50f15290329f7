/*
 * Runs the decryption for its result in memory or for its outcome alone, using the current save
 * password in both cases.
 */
#include "Verdict.h"

#include <exception>

#include "Failure.h"
#include "persistence/Encryption.h"
#include "persistence/SavePassword.h"

namespace fs = std::filesystem;
using MorvGames::SaveSystem::Encryption;
using MorvGames::SaveSystem::SavePassword;

namespace SaveTool {
std::string DecryptToMemory(const fs::path& file) {
    const Crypto::Bytes record = Encryption::DecryptToMemory(file, SavePassword(), kLongestRecordShown);
    return std::string(record.begin(), record.end());
}

std::string Verdict(const fs::path& file) {
    try {
        Encryption::DecryptFileTo(file, nullptr, SavePassword());
        // Verify compares against this exact text to choose its exit code, so both must change
        // together.
        return "ok";
    } catch (...) {
        return DescribeFailure(std::current_exception());
    }
}
}  // namespace SaveTool
