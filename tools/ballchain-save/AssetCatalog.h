#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace SaveTool {
/// A saveable data asset of the game, as its data file names it.
struct KnownAsset {
    std::string name;
    std::string type;
};

/// The saveable assets of the asset folder by the name of their stored file (under the current
/// password). Reads the data files only: no asset is made live, so nothing is loaded or deleted.
class AssetCatalog {
public:
    explicit AssetCatalog(const std::filesystem::path& assetFolder);

    /// The asset a file of the data folder belongs to: its stored file, its plain temporary file
    /// ("temp" + name) or an unfinished replacement (".<name>.tmp..."). `role` says which.
    std::optional<KnownAsset> Owner(const std::string& fileName, std::string& role) const;

private:
    std::map<std::string, KnownAsset> byStoredName_;
};
}  // namespace SaveTool
