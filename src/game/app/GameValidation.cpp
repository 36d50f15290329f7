#include "app/GameValidation.h"

#include <filesystem>

#include "app/DemoList.h"
#include "platform/scenes/AssetDatabase.h"

namespace {
constexpr const char* kGameList = "build.json";
// The logo (0), the loading scene (1) and the level scenes after them.
constexpr std::size_t kScenesBeforeLevels = 2;

// The game's list, and the template's demonstration scenes when the asset folder has them.
std::vector<std::string> GameBuildLists() {
    std::vector<std::string> lists{kGameList};
    if (std::filesystem::exists(AssetDatabase::Root() / DemoList::kFile)) lists.push_back(DemoList::kFile);
    return lists;
}
}  // namespace

std::string GameBuildListProblem() {
    // A list without a level scene is a list the engine can play, but the game stops at its
    // loading scene: it has no level to choose.
    std::vector<std::string> scenes;
    std::string error;
    if (!AssetDatabase::ReadBuildList(kGameList, scenes, error) || scenes.size() > kScenesBeforeLevels) return {};
    return std::string(kGameList) + ": " + std::to_string(scenes.size()) +
           " scene(s); the game needs the logo, the loading scene and at least one level scene";
}

std::vector<std::string> ValidateGameAssets() {
    std::vector<std::string> problems = AssetDatabase::ValidateAll(GameBuildLists());
    if (std::string problem = GameBuildListProblem(); !problem.empty()) problems.push_back(std::move(problem));
    std::vector<std::string> scenes;
    std::string error;
    if (std::filesystem::exists(AssetDatabase::Root() / DemoList::kFile) &&
        AssetDatabase::ReadBuildList(DemoList::kFile, scenes, error))
        if (std::string problem = DemoList::ProblemOf(scenes); !problem.empty()) problems.push_back(std::move(problem));
    return problems;
}
