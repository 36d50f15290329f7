#pragma once
#include <filesystem>
#include <string>

namespace SaveTool {
/// Decrypts a save file into memory, through a scratch file outside the data folder that only
/// this user can read. Throws what Encryption::DecryptFile throws.
std::string DecryptToMemory(const std::filesystem::path& file);
/// "ok" when the save file decrypts and verifies, else the failure (see DescribeFailure).
std::string Verdict(const std::filesystem::path& file);
}  // namespace SaveTool
