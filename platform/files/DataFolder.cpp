/*
 * Keeps one process-wide folder path, chosen lazily: Path() with nothing set passes Default() to
 * Set(), and later calls return the stored path without consulting the environment again.
 */
#include "platform/files/DataFolder.h"

#include <cstdlib>

#include "platform/Log.h"

namespace {
std::filesystem::path& Current() {
    static std::filesystem::path path;
    return path;
}
}  // namespace

std::filesystem::path DataFolder::Default() {
    // An empty variable counts as unset, here and below.
    if (const char* dir = std::getenv("BALLCHAIN_DATA_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "ballchain";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "ballchain";
    return std::filesystem::current_path() / "ballchain-data";
}

const std::filesystem::path& DataFolder::Path() {
    auto& path = Current();
    // Set() assigns the same static that `path` refers to, so the reference returned below sees
    // the new value.
    if (path.empty()) Set(Default());
    return path;
}

// A folder made here is the player's alone; one that exists already keeps the permissions its
// owner gave it.
void DataFolder::Set(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::create_directories(path, ec))
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
    // A failure is only logged; the path is stored regardless, so Path() does not try again.
    if (ec) Log::Error("cannot create the data folder '" + path.string() + "': " + ec.message());
    Current() = path;
}
