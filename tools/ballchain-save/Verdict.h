#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace SaveTool {
/// The longest record `show` and `decrypt ... -` hold in memory.
inline constexpr std::int64_t kLongestRecordShown = 64 << 20;

/// Decrypts a save file into memory (nothing is written to any file) and checks it. Throws what
/// Encryption::DecryptToMemory throws, also for a record past kLongestRecordShown.
std::string DecryptToMemory(const std::filesystem::path& file);
/// "ok" when the save file decrypts and verifies, else the failure (see DescribeFailure). The
/// record is checked as it is decrypted and kept nowhere, whatever its length.
std::string Verdict(const std::filesystem::path& file);
}  // namespace SaveTool
