// The cost of loading and of unloading a scene of N jointed balls (the game's ball template: body,
// sphere, spring joint, the ball's own component with its routine and event handlers, a model
// and a particle effect), for N = 1000 and 10000. Loading runs the scene switch and the first
// frame (creation, enable, start); unloading switches to an empty scene. 10x the balls should
// cost about 10x the time: compare BM_SceneLoad/10000 with BM_SceneLoad/1000 in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/loop/Engine.h"
#include "platform/scenes/AssetDatabase.h"
#include "platform/scenes/Reflection.h"
#include "platform/scenes/SceneManager.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A private asset folder: the game's templates and data, a scene of `balls` ball instances in a
// grid (each on a joint to the world) with the camera group they join, and an empty scene.
fs::path MakeAssets(int balls) {
    const fs::path game(BALLCHAIN_ASSET_DIR);
    const fs::path root = fs::temp_directory_path() / ("ballchain-bench-scene-" + std::to_string(balls));
    fs::remove_all(root);
    for (const char* folder : {"templates", "data"})
        for (const auto& entry : fs::directory_iterator(game / folder))
            Write(root / folder / entry.path().filename(), ReadText(entry.path()));
    Json objects = Json::array();
    objects.push_back({{"name", "Group"}, {"components", Json::array({{{"type", "CameraTargetGroup"}}})}});
    for (int i = 0; i < balls; ++i)
        objects.push_back({{"instance", "Ball"},
                           {"name", "Ball" + std::to_string(i)},
                           {"position", {(i % 100) * 0.6, 1.0 + (i / 100 % 100) * 0.6, (i / 10000) * 0.6}}});
    Write(root / "scenes/Balls.json", Json{{"name", "Balls"}, {"objects", objects}}.dump());
    Write(root / "scenes/Empty.json", R"({"name": "Empty", "objects": []})");
    Write(root / "build.json", R"({"scenes": ["scenes/Balls.json", "scenes/Empty.json"]})");
    return root;
}

bool Prepare(benchmark::State& state, int balls) {
    Engine::Reset();
    Log::SetEcho(false);
    Random::InitState(1);
    AssetDatabase::SetRoot(MakeAssets(balls));
    std::string error;
    std::vector<std::string> errors;
    if (!AssetDatabase::LoadBuildList(error) || !AssetDatabase::LoadDataAssets(errors)) {
        if (error.empty() && !errors.empty()) error = errors.front();
        state.SkipWithError(("the scene's assets did not load: " + error).c_str());
        return false;
    }
    return true;
}

// Switches to scene `index` and runs the frame that applies it; returns the seconds it took.
double Switch(int index) {
    const auto start = Clock::now();
    SceneManager::LoadScene(index);
    Engine::Step(0.02);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_SceneLoad(benchmark::State& state) {
    if (!Prepare(state, int(state.range(0)))) return;
    if (!Engine::Start(1)) return state.SkipWithError("the empty scene did not load");
    for (auto _ : state) {
        state.SetIterationTime(Switch(0));
        if (Engine::ActiveScene().rootCount() != state.range(0) + 1) return state.SkipWithError("balls missing");
        Switch(1);
    }
    Engine::Reset();
}

void BM_SceneUnload(benchmark::State& state) {
    if (!Prepare(state, int(state.range(0)))) return;
    if (!Engine::Start(1)) return state.SkipWithError("the empty scene did not load");
    for (auto _ : state) {
        Switch(0);
        state.SetIterationTime(Switch(1));
    }
    Engine::Reset();
}
}  // namespace

BENCHMARK(BM_SceneLoad)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneUnload)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
