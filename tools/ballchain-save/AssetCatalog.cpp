/*
 * Maps the files of a save folder back to the data assets that own them. The constructor reads
 * each asset's JSON, keeps the saveable ones and indexes them by the file name the save system
 * derives from the asset name. Owner then strips the marks of temporary files and looks up what is
 * left.
 */
#include "AssetCatalog.h"

#include <nlohmann/json.hpp>

#include "persistence/Saveable.h"
#include "platform/files/Files.h"
#include "platform/scenes/Reflection.h"

namespace fs = std::filesystem;
using MorvGames::SaveSystem::Saveable;

namespace SaveTool {
namespace {
// Whether instances of the registered data-asset type `type` keep a stored file.
bool IsSaveable(const std::string& type) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info || info->kind != TypeKind::DataAsset) return false;
    // Whether a type is saveable shows only in its C++ class, so one instance is made, tested with
    // a cast and freed on return.
    std::unique_ptr<Object> probe = info->create();  // made, never enabled
    return dynamic_cast<Saveable*>(probe.get()) != nullptr;
}

std::optional<KnownAsset> ReadAssetFile(const fs::path& file) {
    try {
        Json doc = Json::parse(Files::ReadAll(file));
        std::string type = doc.value("type", "");
        if (!IsSaveable(type)) return std::nullopt;
        // An asset without a name field goes by its file name without the extension.
        return KnownAsset{doc.value("name", file.stem().string()), type};
    } catch (const std::exception&) {
        return std::nullopt;  // the game refuses such a file too; it owns no stored file
    }
}
}  // namespace

AssetCatalog::AssetCatalog(const fs::path& assetFolder) {
    std::error_code ec;
    // With the error code given, a missing folder yields no entries instead of throwing, and the
    // catalog stays empty.
    for (const auto& entry : fs::directory_iterator(assetFolder / "data", ec)) {
        if (entry.path().extension() != ".json") continue;
        if (auto asset = ReadAssetFile(entry.path())) byStoredName_[Saveable::FileNameFor(asset->name)] = *asset;
    }
}

std::optional<KnownAsset> AssetCatalog::Owner(const std::string& fileName, std::string& role) const {
    auto find = [&](const std::string& stored, const char* what) -> std::optional<KnownAsset> {
        auto it = byStoredName_.find(stored);
        if (it == byStoredName_.end()) return std::nullopt;
        role = what;
        return it->second;
    };
    // The full name is tried first, so a stored name that itself begins with "temp" is not
    // mistaken for a temporary file.
    if (auto asset = find(fileName, "stored")) return asset;
    if (fileName.rfind("temp", 0) == 0) {
        if (auto asset = find(fileName.substr(4), "temporary")) return asset;
    }
    if (fileName.size() > 1 && fileName[0] == '.') {
        std::string rest = fileName.substr(1);
        // For ".abc.tmp1" the rest is "abc.tmp1"; it is cut at the first ".tmp", and "abc" is
        // looked up.
        if (auto dot = rest.find(".tmp"); dot != std::string::npos) return find(rest.substr(0, dot), "unfinished");
    }
    // No asset matched, but the role is still set from the shape of the name.
    role = fileName.rfind("temp", 0) == 0 ? "temporary" : "stored";
    return std::nullopt;
}
}  // namespace SaveTool
