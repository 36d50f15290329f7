#include "platform/files/PlayerPrefs.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/Log.h"
#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"
#include "platform/files/WriterLock.h"
#include "platform/files/internal/JsonText.h"

namespace {
struct Store {
    nlohmann::json values = nlohmann::json::object();
    bool loaded = false;
    bool dirty = false;
    std::set<std::string> reportedRange;  // keys whose out-of-range integer has been reported
    bool keepFile = false;                // the file could not be read: it is never written over this run
    bool failing = false;                 // the last save failed and has been reported
    std::chrono::steady_clock::time_point retryAt{};
    std::chrono::seconds backoff{1};
};

Store& S() {
    static Store store;
    return store;
}

std::filesystem::path StorePath() { return DataFolder::Path() / "prefs.json"; }

// A store is a few keys; a file far past that is no store, and is refused before it is read.
constexpr std::uint64_t kLongestStore = 1 << 20;

// Keeps a damaged store for inspection under a name of its own (an earlier damaged store keeps
// its name). A copy of the game that does not write the data folder leaves it where it is.
void SetAsideDamaged(Store& s, const std::filesystem::path& path, const std::string& why) {
    if (!WriterLock::IsWriter()) {
        s.keepFile = true;
        Log::Warning("preference store '" + path.string() + "' is unreadable (" + why +
                     "); starting with defaults, and it is kept as it is");
        return;
    }
    try {
        const auto aside = Files::SetAside(path, ".damaged");
        Log::Warning("preference store '" + path.string() + "' is unreadable (" + why +
                     "); starting with defaults, the damaged file is kept as '" + aside.filename().string() + "'");
    } catch (const FileError& e) {
        s.keepFile = true;
        Log::Warning("preference store '" + path.string() + "' is unreadable (" + why +
                     "); starting with defaults, and it is kept as it is (" + e.what() + ")");
    }
}

Store& Loaded() {
    Store& s = S();
    if (s.loaded) return s;
    s.loaded = true;
    s.values = nlohmann::json::object();
    const auto path = StorePath();
    if (WriterLock::IsWriter()) Files::RemoveStaleTemporaries(path);  // left by runs cut short
    if (!Files::Exists(path)) return s;
    std::string text;
    try {
        text = Files::ReadAll(path, kLongestStore);
    } catch (const FileTooLargeError& e) {
        SetAsideDamaged(s, path, e.what());
        return s;
    } catch (const FileError& e) {
        // Not the store's content at fault (a folder or FIFO in its place, no permission): kept
        // as it is, and not written over with defaults.
        s.keepFile = true;
        Log::Warning("preference store '" + path.string() + "' cannot be read (" + e.what() +
                     "); starting with defaults, and it is kept as it is");
        return s;
    }
    JsonText::Refusal refusal;
    auto parsed = JsonText::Parse(text, refusal);
    if (parsed && parsed->is_object()) {
        s.values = std::move(*parsed);
        return s;
    }
    SetAsideDamaged(s, path,
                    parsed ? "not a JSON object"
                           : refusal.what + " at line " + std::to_string(refusal.line) + ", column " +
                                 std::to_string(refusal.column));
    return s;
}

// A value of another type than the one asked for (a hand edit, another program) is damage, not
// a value to skip silently: the file is set aside as it is, the key dropped, and the store
// written again with the values that are sound.
void Mistyped(const std::string& key, const nlohmann::json& value, const char* wanted) {
    Store& s = S();
    const std::string why = "'" + key + "' holds " + value.dump() + ", not " + wanted;
    s.values.erase(key);
    const auto path = StorePath();
    if (s.keepFile || !WriterLock::IsWriter() || !Files::Exists(path)) {
        Log::Warning("preference store '" + path.string() + "': " + why + "; the default is used");
        return;
    }
    try {
        const auto aside = Files::SetAside(path, ".damaged");
        s.dirty = true;
        Log::Warning("preference store '" + path.string() + "': " + why +
                     "; the default is used, the file is kept as '" + aside.filename().string() +
                     "' and the other values are written again");
    } catch (const FileError& e) {
        s.keepFile = true;
        Log::Warning("preference store '" + path.string() + "': " + why +
                     "; the default is used, and the file is kept as it is (" + e.what() + ")");
    }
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
    if (it == v.end()) return defaultValue;
    if (!it->is_number_integer()) {
        Mistyped(key, *it, "an integer");
        return defaultValue;
    }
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
    if (it == v.end()) return defaultValue;
    // JSON has one kind of number: 1 is as much a float as 1.0.
    if (!it->is_number()) {
        Mistyped(key, *it, "a number");
        return defaultValue;
    }
    const double stored = it->get<double>();  // a double past the float range is no float value
    return std::abs(stored) <= std::numeric_limits<float>::max() ? static_cast<float>(stored) : defaultValue;
}
void PlayerPrefs::SetFloat(const std::string& key, float value) { Put(key, static_cast<double>(value)); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end()) return defaultValue;
    if (!it->is_string()) {
        Mistyped(key, *it, "a text");
        return defaultValue;
    }
    return it->get<std::string>();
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

// A full disk or a read-only folder fails every save: reported once, retried after a growing
// pause (1 s, doubling to a minute) instead of every frame, and the old file stays as it was.
void PlayerPrefs::Save() {
    Store& s = S();
    if (!s.dirty) return;
    // Another copy writes the folder: nothing is written. Once this copy takes over, the store
    // is read back from the file (the handler below), which leaves nothing to write.
    if (!WriterLock::MayWrite() || !s.dirty) return;
    const auto now = std::chrono::steady_clock::now();
    if (s.keepFile) {
        if (!s.failing)
            Log::Warning("preference changes are not saved: the store could not be read at the start and is kept");
        s.failing = true;
        return;
    }
    if (s.failing && now < s.retryAt) return;
    try {
        Files::WriteAtomically(StorePath(), s.values.dump(2) + "\n", Files::kPrivateFile);
        s.dirty = false;
        if (s.failing) Log::Info("the preference store is saved again");
        s.failing = false;
        s.backoff = std::chrono::seconds(1);
    } catch (const FileError& e) {
        if (!s.failing)
            Log::Warning(std::string("cannot save the preference store (") + e.what() +
                         "); trying again now and then, the stored file keeps its values");
        s.failing = true;
        s.retryAt = now + s.backoff;
        s.backoff = std::min(s.backoff * 2, std::chrono::seconds(60));
    }
}

void PlayerPrefs::Reload() { S() = Store{}; }

namespace {
const int g_reloadOnTakeover = WriterLock::OnBecomingWriter([] { PlayerPrefs::Reload(); });
}  // namespace
