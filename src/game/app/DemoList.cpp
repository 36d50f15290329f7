/*
 * Gives demo scenes their names and turns a name back into a build index. Read loads the list and
 * passes it through ProblemOf, so the paths it hands out have distinct, non-empty names. Find
 * returns the first match as a position in the given vector.
 */
#include "app/DemoList.h"

#include <filesystem>
#include <set>

#include "platform/scenes/AssetDatabase.h"

namespace DemoList {
std::string NameOf(const std::string& scenePath) { return std::filesystem::path(scenePath).stem().string(); }

std::string ProblemOf(const std::vector<std::string>& scenePaths) {
    std::set<std::string> names;
    for (const std::string& scene : scenePaths) {
        const std::string name = NameOf(scene);
        // Position 0 limits rfind to a match at the start: "--a" is refused, "a--b" passes.
        if (name.empty() || name.rfind("--", 0) == 0)
            return std::string(kFile) + ": scene entry '" + scene + "' gives no name to play the demo by";
        if (!names.insert(name).second)
            return std::string(kFile) + ": two demos are named '" + name + "'; each needs a name of its own";
    }
    return {};
}

bool Read(std::vector<std::string>& scenePaths, std::string& error) {
    std::vector<std::string> scenes;
    if (!AssetDatabase::ReadBuildList(kFile, scenes, error)) return false;
    if (std::string problem = ProblemOf(scenes); !problem.empty()) {
        error = std::move(problem);
        return false;
    }
    // Assigned only after both checks, so a failed read leaves the caller's paths unchanged.
    scenePaths = std::move(scenes);
    return true;
}

std::optional<int> Find(const std::vector<std::string>& scenePaths, const std::string& name) {
    for (std::size_t i = 0; i < scenePaths.size(); ++i)
        if (NameOf(scenePaths[i]) == name) return static_cast<int>(i);
    return std::nullopt;
}
}  // namespace DemoList
