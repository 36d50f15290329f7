#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class DataAsset;
class GameObject;

/// The game's data files under the asset folder: the build list (build.json), scenes
/// (scenes/*.json), templates (templates/<Name>.json) and data assets (data/*.json).
/// Templates load on first use; data assets all load (and are enabled) once per run.
class AssetDatabase {
public:
    /// The asset folder: the one given to SetRoot (--assets), else BALLCHAIN_ASSETS if set, else
    /// the nearest `assets` folder (with a build.json) beside or above the program or
    /// share/ballchain/assets of its install prefix, else `assets` in the working folder.
    static const std::filesystem::path& Root();
    /// Points at another asset folder and forgets everything loaded from the old one.
    static void SetRoot(const std::filesystem::path& root);
    /// Whether the asset folder holds `listFile` and every scene it names, checked before a run
    /// starts. On failure `error` names the folder and the file; when no folder was found at all,
    /// every place looked at and how to point at one (--assets, BALLCHAIN_ASSETS).
    static bool CheckFolder(const std::string& listFile, std::string& error);

    /// Parses a JSON file; on failure returns nothing and says why in `error`, naming the file
    /// relative to the asset folder and the line and column of the problem: bad syntax, a number
    /// out of range, a key given twice in one object, nesting deeper than 256 levels.
    static std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file, std::string& error);

    /// Reads a build list, build.json unless another list file of the asset folder is named:
    /// {"scenes": ["scenes/Logo.json", ...]}, one to kMaxBuildListScenes entries in a file of at
    /// most kMaxBuildListBytes; every entry
    /// must lie inside the asset folder, also once links are followed. On failure sets `error`
    /// and keeps the list in use.
    static bool LoadBuildList(std::string& error, const std::string& listFile = "build.json");
    /// Reads the scene paths of a build list file without making it the list in use.
    static bool ReadBuildList(const std::string& listFile, std::vector<std::string>& scenePaths, std::string& error);
    static const std::vector<std::string>& BuildList();
    static constexpr std::size_t kMaxBuildListScenes = 10000;
    static constexpr std::uintmax_t kMaxBuildListBytes = std::uintmax_t{4} << 20;
    /// Replaces the build list (paths relative to the asset folder), for tests and tools.
    static void SetBuildList(std::vector<std::string> scenePaths);

    /// The template `name`, loaded on first use. Throws DataError naming the problem.
    static GameObject& Template(const std::string& name);

    /// Loads every data/*.json not yet loaded and enables each asset once. Returns false if any
    /// file was refused; `errors` gets one message per problem.
    static bool LoadDataAssets(std::vector<std::string>& errors);
    /// The data asset `name`, or null.
    static DataAsset* FindAsset(const std::string& name);
    template <class T>
    static T* Find(const std::string& name) {
        return dynamic_cast<T*>(FindAsset(name));
    }
    /// Adds an asset made in code (tests, tools); it is enabled at once.
    static DataAsset& AddAsset(std::unique_ptr<DataAsset> asset);

    /// Checks the build lists, every scene in them, every template and every data asset, and
    /// names the Required fields that scenes and templates leave empty; returns the problems
    /// found (empty when all is well). Loads nothing into the running game; the last list read
    /// stays the list in use.
    static std::vector<std::string> ValidateAll(const std::vector<std::string>& buildLists = {"build.json"});

    /// Checks scene `buildIndex` of the build list in use as ValidateAll does, with the
    /// templates it uses; the data assets must be loaded. Returns its problems (empty when it
    /// is valid); loads nothing into the running game.
    static std::vector<std::string> ValidateScene(int buildIndex);

    /// The files scene `buildIndex` of the build list in use is made from: its scene file, the
    /// templates it names (and those they name) and the files of the data assets they name.
    static std::vector<std::filesystem::path> FilesOfScene(int buildIndex);
    /// For a scene about to be loaded again because its files changed (hot reload): checks
    /// scene `buildIndex` with its templates and the changed data asset files read afresh.
    /// With problems, returns them and keeps every template and data asset as it was; without,
    /// the fresh templates replace the old ones (handles to an old template read as empty, so
    /// load the scene before anything runs) and each changed data asset file is read again into
    /// its asset, which stays the same object.
    static std::vector<std::string> Refresh(int buildIndex);

    /// Forgets templates and data assets (tests).
    static void Clear();
};
