#pragma once
// A scratch folder of the fuzzing process's own, for harnesses whose code under test reads and
// writes files. Removed when the process ends normally.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace Fuzz {
/// The process's scratch folder, made on first use.
const std::filesystem::path& Scratch();
/// Replaces `path` with the bytes given (not crash-safe: scratch files only).
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
/// Removes everything inside `folder`, keeping the folder.
void Empty(const std::filesystem::path& folder);
/// The input as text.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
}  // namespace Fuzz
