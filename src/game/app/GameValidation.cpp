#include "app/GameValidation.h"

#include <filesystem>

#include "app/DemoList.h"
#include "platform/scenes/AssetDatabase.h"

namespace {
constexpr const char* kGameList = "build.json";

// The game's list, and the template's demonstration scenes when the asset folder has them.
std::vector<std::string> GameBuildLists() {
    std::vector<std::string> lists{kGameList};
    if (std::filesystem::exists(AssetDatabase::Root() / DemoList::kFile)) lists.push_back(DemoList::kFile);
    return lists;
}
}  // namespace

std::vector<std::string> ValidateGameAssets() {
    std::vector<std::string> problems = AssetDatabase::ValidateAll(GameBuildLists());
    std::vector<std::string> scenes;
    std::string error;
    if (std::filesystem::exists(AssetDatabase::Root() / DemoList::kFile) &&
        AssetDatabase::ReadBuildList(DemoList::kFile, scenes, error))
        if (std::string problem = DemoList::ProblemOf(scenes); !problem.empty()) problems.push_back(std::move(problem));
    return problems;
}
