#pragma once
#include <filesystem>
#include <string>

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WebGLPlayer };

/// The running application: platform, data folder, frame-rate request, quit.
class Application {
public:
    static RuntimePlatform platform();
    /// The per-user folder for the player's data (the files layer's DataFolder). From
    /// --data-dir, else BALLCHAIN_DATA_DIR, else $XDG_DATA_HOME/ballchain, else
    /// ~/.local/share/ballchain. Created on first use.
    static const std::filesystem::path& persistentDataPath();
    /// The folder persistentDataPath() picks when none is set, without creating it (for tools).
    static std::filesystem::path defaultPersistentDataPath();
    /// Sets the data folder (before anything has used it; the preference store reloads from it).
    static void SetPersistentDataPath(const std::filesystem::path& path);

    /// Requested frames per second; -1 = the platform default (vsync on desktop).
    static int targetFrameRate() { return targetFrameRate_; }
    static void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    /// The game's version string.
    static const char* version() { return "1.6"; }

    /// Asks the app loop to stop after the current frame.
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void ClearQuit() { quitRequested_ = false; }

private:
    static inline int targetFrameRate_ = -1;
    static inline bool quitRequested_ = false;
};
