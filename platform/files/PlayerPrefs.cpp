#include "platform/files/PlayerPrefs.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/Log.h"
#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"

namespace {
struct Store {
    nlohmann::json values = nlohmann::json::object();
    bool loaded = false;
    bool dirty = false;
    std::set<std::string> reportedRange;  // keys whose out-of-range integer has been reported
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

// A stored integer past the 32-bit range (a hand edit, another program) saturates instead of
// wrapping to a value of the other sign.
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end() || !it->is_number_integer()) return defaultValue;
    constexpr auto kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    int value = kMax;
    if (!it->is_number_unsigned() || it->get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax))
        value = static_cast<int>(std::clamp<std::int64_t>(it->get<std::int64_t>(), kMin, kMax));
    if (value != *it && S().reportedRange.insert(key).second)
        Log::Warning("preference '" + key + "' holds " + it->dump() + ", outside the 32-bit integers; read as " +
                     std::to_string(value));
    return value;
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
        Files::WriteAtomically(StorePath(), s.values.dump(2) + "\n", Files::kPrivateFile);
        s.dirty = false;
    } catch (const std::exception& e) {
        Log::Error(std::string("cannot save the preference store: ") + e.what());
    }
}

void PlayerPrefs::Reload() { S() = Store{}; }
