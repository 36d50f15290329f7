#include "platform/files/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"

namespace {
struct Store {
    nlohmann::json values = nlohmann::json::object();
    bool loaded = false;
    bool dirty = false;
};

Store& S() {
    static Store store;
    return store;
}

std::filesystem::path StorePath() { return DataFolder::Path() / "prefs.json"; }

Store& Loaded() {
    Store& s = S();
    if (s.loaded) return s;
    s.loaded = true;
    s.values = nlohmann::json::object();
    const auto path = StorePath();
    if (!Files::Exists(path)) return s;
    try {
        auto parsed = nlohmann::json::parse(Files::ReadAll(path));
        if (!parsed.is_object()) throw std::runtime_error("not a JSON object");
        s.values = std::move(parsed);
    } catch (const std::exception& e) {
        // Keep the damaged file for inspection; start from defaults rather than fail the game.
        Log::Warning("preference store '" + path.string() + "' is unreadable (" + e.what() +
                     "); starting with defaults");
        std::error_code ignored;
        std::filesystem::rename(path, path.string() + ".damaged", ignored);
    }
    return s;
}

void Put(const std::string& key, nlohmann::json value) {
    Store& s = Loaded();
    s.values[key] = std::move(value);
    s.dirty = true;
}
}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const auto& v = Loaded().values;
    auto it = v.find(key);
    return it != v.end() && it->is_number_integer() ? it->get<int>() : defaultValue;
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Put(key, value); }

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const auto& v = Loaded().values;
    auto it = v.find(key);
    return it != v.end() && it->is_number_float() ? it->get<float>() : defaultValue;
}
void PlayerPrefs::SetFloat(const std::string& key, float value) { Put(key, static_cast<double>(value)); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const auto& v = Loaded().values;
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Put(key, value); }

bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.contains(key); }

void PlayerPrefs::DeleteKey(const std::string& key) {
    if (Loaded().values.erase(key) > 0) S().dirty = true;
}

void PlayerPrefs::DeleteAll() {
    Loaded().values = nlohmann::json::object();
    S().dirty = true;
}

void PlayerPrefs::Save() {
    Store& s = S();
    if (!s.dirty) return;
    try {
        Files::WriteAtomically(StorePath(), s.values.dump(2) + "\n");
        s.dirty = false;
    } catch (const std::exception& e) {
        Log::Error(std::string("cannot save the preference store: ") + e.what());
    }
}

void PlayerPrefs::Reload() { S() = Store{}; }
