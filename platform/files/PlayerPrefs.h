#pragma once
#include <string>

/// The key-value preference store, kept in "prefs.json" in the data folder. Changes are
/// written crash-safely at the end of the frame in which they were made (and by Save()).
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Writes pending changes now. A failed write is reported once and retried after a pause
    /// that grows to a minute; a store that could not be read at the start is never written over.
    static void Save();
    /// Forgets the in-memory values and reads the store of the current data folder.
    static void Reload();
};
