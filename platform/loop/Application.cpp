#include "platform/loop/Application.h"

#include <cstdlib>

#include "platform/Log.h"
#include "platform/files/PlayerPrefs.h"

namespace {
std::filesystem::path& DataPath() {
    static std::filesystem::path path;
    return path;
}

std::filesystem::path DefaultDataPath() {
    if (const char* dir = std::getenv("BALLCHAIN_DATA_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "ballchain";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "ballchain";
    return std::filesystem::current_path() / "ballchain-data";
}
}  // namespace

RuntimePlatform Application::platform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__EMSCRIPTEN__)
    return RuntimePlatform::WebGLPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

std::filesystem::path Application::defaultPersistentDataPath() { return DefaultDataPath(); }

const std::filesystem::path& Application::persistentDataPath() {
    auto& path = DataPath();
    if (path.empty()) SetPersistentDataPath(DefaultDataPath());
    return path;
}

void Application::SetPersistentDataPath(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) Log::Error("cannot create the data folder '" + path.string() + "': " + ec.message());
    DataPath() = path;
    PlayerPrefs::Reload();
}
