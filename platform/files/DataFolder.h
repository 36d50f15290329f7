#pragma once
#include <filesystem>

/// The per-user folder for the player's data (preference store, saves, analytics log).
class DataFolder {
public:
    /// From Set(), else BALLCHAIN_DATA_DIR, else $XDG_DATA_HOME/ballchain, else
    /// ~/.local/share/ballchain. Created on first use.
    static const std::filesystem::path& Path();
    /// The folder Path() picks when none is set, without creating it (for tools).
    static std::filesystem::path Default();
    /// Sets the folder, creating it and its missing parents (0700), and tries for its writer lock
    /// (see WriterLock). Application::SetPersistentDataPath also reloads the preference store.
    static void Set(const std::filesystem::path& path);
};
