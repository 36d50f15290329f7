/*
 * Decides what a data folder's file is from its name and size, without opening it. Classify tries
 * the most specific evidence first: fixed preference names, set-aside marks, the catalog's names,
 * and last the bare shape of a save. The first match wins, so moving a test changes the answer for
 * names that fit several.
 */
#include "Classify.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace SaveTool {
namespace {
constexpr const char* kPreferenceStore = "prefs.json";

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// An empty text fails, which callers rely on when they pass what is left after a prefix. The
// unsigned char parameter matters because isalnum is undefined for negative values.
bool LettersAndDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

constexpr std::pair<const char*, const char*> kSetAsideSaves[] = {
    {".replaced", "save file set aside (another program had replaced it)"},
    {".toolong", "save file set aside (its record is longer than the game reads)"},
};

// The sizes the save format can have: vector and salt, then at least four cipher blocks.
bool SaveSized(std::uint64_t size) { return size >= 96 && (size - 32) % 16 == 0; }
}  // namespace

std::optional<std::string> GameFileOtherThanSave(const std::string& fileName) {
    const std::string store = kPreferenceStore;
    if (fileName == store) return "the preference store";
    if (StartsWith(fileName, store + ".damaged")) return "a damaged preference store, set aside by the game";
    if (StartsWith(fileName, "." + store + ".tmp")) return "unfinished replacement of the preference store";
    if (fileName == "analytics.jsonl") return "the analytics log";
    if (fileName == "readme.txt") return "the folder's readme";
    return std::nullopt;
}

Classification Classify(const AssetCatalog& catalog, const std::string& fileName, std::uint64_t size) {
    const std::string store = kPreferenceStore;
    if (fileName == store) return {FileKind::PreferenceStore, std::nullopt, "the preference store"};
    if (StartsWith(fileName, store + ".damaged"))
        return {FileKind::PreferenceStore, std::nullopt, "a damaged preference store, set aside by the game"};
    if (StartsWith(fileName, "." + store + ".tmp"))
        return {FileKind::UnfinishedReplacement, std::nullopt, "unfinished replacement of the preference store"};

    // A save the game set aside: another program had replaced it, or its record was too long.
    for (const auto& [suffix, why] : kSetAsideSaves) {
        // A mark at position 0 has no save name before it, so it does not count.
        const auto mark = fileName.find(suffix);
        if (mark == std::string::npos || mark == 0) continue;
        const std::string tail = fileName.substr(mark + std::string(suffix).size());
        // After the mark comes nothing, or a dot and at least one letter or digit: "abc.replaced"
        // and "abc.replaced.7" pass, "abc.replaced." and "abc.replacedX" do not.
        const bool numbered = tail.empty() || (tail.size() > 1 && tail[0] == '.' && LettersAndDigits(tail.substr(1)));
        std::string role;
        if (numbered) {
            auto owner = catalog.Owner(fileName.substr(0, mark), role);
            // Without a known owner a plain alphanumeric base name is enough, and the owner stays
            // empty. Size is not tested here, so a set-aside file of any length counts as a save.
            if (owner || LettersAndDigits(fileName.substr(0, mark))) return {FileKind::Save, owner, why};
        }
    }
    std::string role;
    if (auto owner = catalog.Owner(fileName, role)) {
        if (role == "stored") return {FileKind::Save, owner, "save file"};
        if (role == "temporary") return {FileKind::PlainTemporary, owner, "plain temporary file of a save"};
        return {FileKind::UnfinishedReplacement, owner, "unfinished replacement"};
    }
    // The prefix test must come first, since substr(4) throws on a shorter name. No save is under
    // 96 bytes; from there on the next test decides, so "tempAB" with 112 bytes counts as a save
    // (112 - 32 = 5 * 16).
    if (StartsWith(fileName, "temp") && LettersAndDigits(fileName.substr(4)) && size < 96)
        return {FileKind::PlainTemporary, std::nullopt, "plain temporary file of a save"};
    if (LettersAndDigits(fileName) && SaveSized(size)) return {FileKind::Save, std::nullopt, "save file"};
    return {FileKind::NotASave, std::nullopt, "not a save file"};
}
}  // namespace SaveTool
