#include "platform/files/DataFolder.h"

#include <cstdlib>

#include "platform/Log.h"
#include "platform/files/Files.h"
#include "platform/files/WriterLock.h"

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

// A folder made here, and each parent made for it, is the player's alone; one that exists
// already keeps the permissions its owner gave it.
void DataFolder::Set(const std::filesystem::path& path) {
    try {
        Files::CreateFolders(path);
    } catch (const FileError& e) {
        Log::Error(std::string("cannot create the data folder: ") + e.what());
    }
    Current() = path;
    WriterLock::Take(path);
}
