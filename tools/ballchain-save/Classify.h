#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "AssetCatalog.h"

namespace SaveTool {
/// What a file of the data folder is.
enum class FileKind {
    Save,                   // a stored save file (of a known asset or not): worth decrypting
    PreferenceStore,        // prefs.json, or one set aside as damaged
    PlainTemporary,         // a save's plain temporary file, left by a save or load cut short
    UnfinishedReplacement,  // a crash-safe write cut short
    NotASave,               // anything else (a readme, a stranger's file)
};

struct Classification {
    FileKind kind = FileKind::NotASave;
    std::optional<KnownAsset> owner;  // the saveable asset it belongs to, when known
    std::string description;          // for the reader: "the preference store", ...
};

/// Classifies a file of the data folder by its name and size alone (never by decrypting it): a
/// name the catalog knows, the preference store's names, or else the shape of a save (a name of
/// letters and digits only, a size of 32 + 16k bytes with k >= 4).
Classification Classify(const AssetCatalog& catalog, const std::string& fileName, std::uint64_t size);

/// What a file is when its name is one the game gives a file that is no save (the preference
/// store and its set-aside and unfinished copies, the analytics log, the folder's readme);
/// nothing for every other name.
std::optional<std::string> GameFileOtherThanSave(const std::string& fileName);
}  // namespace SaveTool
