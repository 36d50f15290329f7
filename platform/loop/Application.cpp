/*
 * Answers which platform the build targets and passes data folder requests on to DataFolder,
 * keeping the preference store in step with the folder.
 */
#include "platform/loop/Application.h"

#include "platform/files/DataFolder.h"
#include "platform/files/PlayerPrefs.h"

// Chosen at compile time; a target matching none of the tests counts as Linux.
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

std::filesystem::path Application::defaultPersistentDataPath() { return DataFolder::Default(); }

const std::filesystem::path& Application::persistentDataPath() { return DataFolder::Path(); }

void Application::SetPersistentDataPath(const std::filesystem::path& path) {
    DataFolder::Set(path);
    // Must follow Set, because Reload reads from the current folder.
    PlayerPrefs::Reload();  // the store belongs to the folder
}
