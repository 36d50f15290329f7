#pragma once
// Asset folders of the benchmarks' own: the game's templates and data beside scenes a benchmark
// builds from the game's (the rig level with N balls, on a loop, without its interface...).

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/scenes/Reflection.h"

namespace benchmark {
class State;
}

namespace bench {

/// The game's scene file at `path` below the source tree's assets ("scenes/RigLevel.json"), parsed.
Json GameScene(const std::string& path);

/// The game's rig level with `balls` balls in its chain when it starts (the shipped count when
/// `balls` is below 1).
Json RigLevel(int balls = 0);

/// The rig level with `balls` balls on a closed loop, without its score zone and end trigger,
/// and with room in the chain's box for the longest chain: the chain runs for as long as a
/// benchmark lasts and never lets a ball go.
Json LoopedRigLevel(int balls);

/// Writes anchors for `balls` balls into the folder's AnchorData (rows of five, four layers
/// high, so long chains stay short).
void WriteLongChainAnchors(const std::filesystem::path& root, int balls);

/// Removes the scene's top-level objects for which `drop(object)` is true.
void EraseObjects(Json& scene, const std::function<bool(const Json&)>& drop);

/// Writes `text` to `file`, making the folders it needs.
void WriteFile(const std::filesystem::path& file, const std::string& text);

struct SceneFile {
    std::string name;  // file name under scenes/
    Json scene;
};

/// A fresh folder `name` under the temporary directory holding a copy of the game's templates
/// and data and `scenes`, which make up its build list in this order. Returns the folder.
std::filesystem::path MakeAssetFolder(const std::string& name, const std::vector<SceneFile>& scenes);

/// Loads the build list and the data assets of the folder `root`; false with the first problem
/// in `error`.
bool LoadAssets(const std::filesystem::path& root, std::string& error);

/// A fresh engine (log echo off, seed 1) on the assets of `root`, started at scene `index`;
/// false with the benchmark skipped, naming the folder, the scene and the reason, when the
/// assets or the scene are refused.
bool StartScene(benchmark::State& state, const std::filesystem::path& root, int index);

}  // namespace bench
