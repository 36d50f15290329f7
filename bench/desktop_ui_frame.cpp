// Cost of the interface: one frame of the rig level (its own chain, 540 x 960)
// with the full widget tree of the GameCanvas template against the same level
// without it, headless (the game step alone) and drawn by the desktop renderer,
// in the same run. The interface's share is the difference of each pair; the
// counters give heap allocations per frame. Needs a display: xvfb-run -a -s
// "-screen 0 1280x1024x24" build/release/bench/bench_desktop_ui_frame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/objects/GameObject.h"
#include "support/AssetFolder.h"
#include "support/CountingAllocator.h"
#include "support/DesktopRig.h"
#include "support/FrameTally.h"
#include "ui/UIManager.h"

namespace {
constexpr int kWidth = 540, kHeight = 960;
constexpr double kFrame = 1.0 / 60.0;

// The rig level as shipped (scene 0) and without its interface (scene 1), in a
// folder of its own.
bench::DesktopRig& TheRig() {
    static bench::DesktopRig rig(kWidth, kHeight, [] {
        const Json scene = bench::RigLevel();
        Json bare = scene;
        bench::EraseObjects(bare, [](const Json& o) { return o.value("instance", "") == "GameCanvas"; });
        return bench::MakeAssetFolder("ballchain_bench_ui", {{"WithInterface.json", scene}, {"Bare.json", bare}});
    }());
    return rig;
}

void Frames(benchmark::State& state, int scene, bool draw) {
    bench::DesktopRig& rig = TheRig();
    // Run until its chain is complete and the buffers have grown; the pointer held: the chain
    // runs, the progress bar moves.
    if (!rig.ok() || !rig.Restart(scene, 90, true)) return state.SkipWithError("no window or level (see stderr)");
    bench::FrameTally tally;
    if (draw) bench::TraceAllocationsFromEnvironment();
    for (auto _ : state) tally.Frame(rig, draw);
    bench::StopTracingAllocations();
    tally.ReportAllocations(state);
}

// The same level with its interface shown and hidden in turns (the canvas object switched
// between the timed frames), so that the load of a shared machine falls on both alike:
// the difference of the two averages is the interface's own cost per frame.
void Alternating(benchmark::State& state, bool draw) {
    bench::DesktopRig& rig = TheRig();
    if (!rig.ok() || !rig.Restart(0, 90, true)) return state.SkipWithError("no window or level (see stderr)");
    GameObject* canvas = UIManager::instance ? &UIManager::instance->gameObject() : nullptr;
    if (!canvas) {
        state.SkipWithError("the level has no GameCanvas");
        return;
    }
    double seconds[2] = {0.0, 0.0};
    long frames[2] = {0, 0};
    bool shown = false;
    long frame = 0;
    for (auto _ : state) {
        // Six frames of 1/60 s hold exactly five physics steps of 0.02 s: switching every six
        // frames gives both halves the same physics work.
        if (frame++ % 6 == 0) {
            state.PauseTiming();
            shown = !shown;
            canvas->SetActive(shown);
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        Engine::Step(kFrame);
        if (draw) {
            rig.renderer().Render();
            rig.Present();
        }
        seconds[shown] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++frames[shown];
    }
    const double with = seconds[1] * 1000.0 / double(std::max(1L, frames[1]));
    const double without = seconds[0] * 1000.0 / double(std::max(1L, frames[0]));
    state.counters["shown_ms"] = with;
    state.counters["hidden_ms"] = without;
    state.counters["interface_ms"] = with - without;
}
void BM_Alternating_Headless(benchmark::State& state) { Alternating(state, false); }
void BM_Alternating_Drawn(benchmark::State& state) { Alternating(state, true); }

void BM_Headless_Bare(benchmark::State& state) { Frames(state, 1, false); }
void BM_Headless_WithInterface(benchmark::State& state) { Frames(state, 0, false); }
void BM_Drawn_Bare(benchmark::State& state) { Frames(state, 1, true); }
void BM_Drawn_WithInterface(benchmark::State& state) { Frames(state, 0, true); }
// The machine is shared: besides the median, the fastest repetition (least
// disturbed by other work) is reported.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
#define UI_BENCH(f)                         \
    BENCHMARK(f)                            \
        ->Iterations(240)                   \
        ->Repetitions(9)                    \
        ->ReportAggregatesOnly(true)        \
        ->ComputeStatistics("min", Fastest) \
        ->MeasureProcessCPUTime()           \
        ->UseRealTime()                     \
        ->Unit(benchmark::kMillisecond)
UI_BENCH(BM_Headless_Bare);
UI_BENCH(BM_Headless_WithInterface);
UI_BENCH(BM_Drawn_Bare);
UI_BENCH(BM_Drawn_WithInterface);
UI_BENCH(BM_Alternating_Headless);
UI_BENCH(BM_Alternating_Drawn);
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Engine::Reset();
    return 0;
}
