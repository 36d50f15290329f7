// The cost of loading and of unloading a scene of N jointed balls (the game's ball template: body,
// sphere, spring joint, the ball's own component with its routine and event handlers, a model
// and a particle effect), for N = 1000, 3000, 10000 and 30000. Loading runs the scene switch and
// the first frame (creation, enable, start); unloading switches to an empty scene. 10x the balls
// should cost about 10x the time: compare BM_SceneLoad/10000 with BM_SceneLoad/1000 in the same
// run.
//
// A 1000-ball scene fits the processor's last cache and a 10000-ball one does not, so part of
// what 10x the balls costs is memory, not work: 30000 against 10000 compares two scenes that are
// both past a 32 MB cache. The Cold variants walk a buffer larger than any such cache before each
// timed switch: both sizes then start from cold memory, and what is left of the growth is the
// code's own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/scenes/Reflection.h"
#include "platform/scenes/SceneManager.h"
#include "support/AssetFolder.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A private asset folder: the game's templates and data, a scene of `balls` ball instances in
// rows of 100 (each on a joint to the world, every ball with the same neighbours at any size)
// with the camera group they join, and an empty scene.
fs::path MakeAssets(int balls) {
    Json objects = Json::array();
    objects.push_back({{"name", "Group"}, {"components", Json::array({{{"type", "CameraTargetGroup"}}})}});
    for (int i = 0; i < balls; ++i)
        objects.push_back({{"instance", "Ball"},
                           {"name", "Ball" + std::to_string(i)},
                           {"position", {(i % 100) * 0.6, 1.0 + (i / 100) * 0.6, 0.0}}});
    return bench::MakeAssetFolder("ballchain-bench-scene-" + std::to_string(balls),
                                  {{"Balls.json", Json{{"name", "Balls"}, {"objects", objects}}},
                                   {"Empty.json", Json{{"name", "Empty"}, {"objects", Json::array()}}}});
}

// The engine on the empty scene, with the ball scene ready to switch to.
bool Prepare(benchmark::State& state, int balls) { return bench::StartScene(state, MakeAssets(balls), 1); }

// Reads and writes a buffer much larger than a last-level cache, pushing the scene out of it.
void ColdCaches() {
    static std::vector<unsigned char> flood(std::size_t{256} << 20, 1);
    for (std::size_t i = 0; i < flood.size(); i += 64) ++flood[i];
    benchmark::DoNotOptimize(flood.data());
    benchmark::ClobberMemory();
}

// Switches to scene `index` and runs the frame that applies it, from cold caches when asked;
// returns the seconds it took.
double Switch(int index, bool cold = false) {
    if (cold) ColdCaches();
    const auto start = Clock::now();
    SceneManager::LoadScene(index);
    Engine::Step(0.02);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void SceneLoad(benchmark::State& state, bool cold) {
    if (!Prepare(state, int(state.range(0)))) return;
    for (auto _ : state) {
        state.SetIterationTime(Switch(0, cold));
        if (Engine::ActiveScene().rootCount() != state.range(0) + 1) return state.SkipWithError("balls missing");
        Switch(1);
    }
    Engine::Reset();
}

void SceneUnload(benchmark::State& state, bool cold) {
    if (!Prepare(state, int(state.range(0)))) return;
    for (auto _ : state) {
        Switch(0);
        state.SetIterationTime(Switch(1, cold));
    }
    Engine::Reset();
}

void BM_SceneLoad(benchmark::State& state) { SceneLoad(state, false); }
void BM_SceneUnload(benchmark::State& state) { SceneUnload(state, false); }
void BM_SceneLoadCold(benchmark::State& state) { SceneLoad(state, true); }
void BM_SceneUnloadCold(benchmark::State& state) { SceneUnload(state, true); }
}  // namespace

// Both run the same scene sizes, each switch timed on its own.
void SceneSizes(benchmark::internal::Benchmark* b) {
    for (int balls : {1000, 3000, 10000, 30000}) b->Arg(balls);
    b->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_SceneLoad)->Apply(SceneSizes);
BENCHMARK(BM_SceneUnload)->Apply(SceneSizes);
BENCHMARK(BM_SceneLoadCold)->Apply(SceneSizes);
BENCHMARK(BM_SceneUnloadCold)->Apply(SceneSizes);

BENCHMARK_MAIN();
