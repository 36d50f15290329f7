// Cost of one frame of the rig level with 50 and 200 balls at 540 x 960 (the portrait window),
// once the chain has all its balls: the game alone (physics and every component) against the
// same frame drawn by the desktop renderer, in the same run. The level runs on a closed loop,
// so the chain never reaches an end zone however long the run; a row whose frames stood still
// (paused, or time scale 0) is refused rather than reported. Needs a display: xvfb-run -a -s "-screen 0 1280x1024x24"
// build/release/bench/bench_desktop_frame
//
// Counters: heap allocations per frame once the level runs, of the game step and of the render
// step (which must add none of its own; BENCH_TRACE_ALLOCS=N prints where the first N come
// from); `balls` in the chain while measured; `scene_scale`, the share of the screen's
// resolution the renderer drew the scene at (its frame times choose it, as in the window); `draw_calls` and `triangles`
// per frame, counted at the GL entry points (shadow pass, scene and interface). Wall time includes waiting for the GPU
// (glFinish); CPU time is this process's work, which under Mesa's software rasteriser includes its drawing threads.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "chain/GameController.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Pause.h"
#include "support/AssetFolder.h"
#include "support/CountingAllocator.h"
#include "support/DesktopRig.h"
#include "support/DrawCount.h"
#include "support/FrameTally.h"

namespace {
constexpr int kWidth = 540, kHeight = 960;
constexpr double kFrame = 1.0 / 60.0;

// The rig level on a loop with a chain of 50 balls (scene 0) and of 200 (scene 1).
bench::DesktopRig& TheRig() {
    static bench::DesktopRig rig(kWidth, kHeight, [] {
        const auto root = bench::MakeAssetFolder(
            "ballchain_bench_rig_frames",
            {{"Rig50.json", bench::LoopedRigLevel(50)}, {"Rig200.json", bench::LoopedRigLevel(200)}});
        bench::WriteLongChainAnchors(root, 200);
        return root;
    }());
    return rig;
}

long Balls() {
    const GameController* chain = GameController::instance.get();
    return chain ? static_cast<long>(chain->activeBalls().size()) : 0;
}

void Frames(benchmark::State& state, bool draw) {
    bench::DesktopRig& rig = TheRig();
    const long balls = state.range(0);
    // Run until the chain has all its balls and the buffers have grown; the last frames drawn,
    // so the meshes are on the GPU before anything is counted.
    if (!rig.ok() || !rig.Restart(balls == 200 ? 1 : 0, 0, false))
        return state.SkipWithError("no window or level (see stderr)");
    // The balls arrive one a frame; a few of the first fall off at the start, held at full speed.
    for (long i = 0; i < balls + 10; ++i) Engine::Step(kFrame);
    if (Balls() < balls * 9 / 10) return state.SkipWithError("the chain did not grow to its length");
    // Sixty drawn frames: the scene's resolution scale settles on what the frames cost.
    for (int i = 0; i < 60; ++i) {
        Engine::Step(kFrame);
        rig.renderer().Render();
    }
    bench::CountDraws();
    const long calls = bench::DrawCalls();
    const double triangles = bench::Triangles();
    bench::FrameTally tally;
    if (draw) bench::TraceAllocationsFromEnvironment();
    long paused = 0;
    for (auto _ : state) {
        tally.Frame(rig, draw);
        if (Pause::TimeScale() <= 0.0f) ++paused;
    }
    bench::StopTracingAllocations();
    const double frames = double(state.iterations());
    tally.ReportAllocations(state);
    state.counters["balls"] = benchmark::Counter(double(Balls()));
    if (draw) state.counters["scene_scale"] = benchmark::Counter(rig.renderer().sceneScale());
    state.counters["submit_ms"] = benchmark::Counter(tally.submitSeconds * 1000.0 / frames);
    state.counters["draw_calls"] = benchmark::Counter(double(bench::DrawCalls() - calls) / frames);
    state.counters["triangles"] = benchmark::Counter((bench::Triangles() - triangles) / frames);
    if (paused > 0)
        state.SkipWithError(
            (std::to_string(paused) + " frames stood still (time scale 0): a paused game measures nothing").c_str());
}

void BM_GameOnly(benchmark::State& state) { Frames(state, false); }
void BM_GameAndRender(benchmark::State& state) { Frames(state, true); }
// 60 frames (1 s of play) each, repeated so the medians mean something on a shared machine;
// the argument is the number of balls.
BENCHMARK(BM_GameOnly)
    ->Arg(50)
    ->Arg(200)
    ->Iterations(60)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameAndRender)
    ->Arg(50)
    ->Arg(200)
    ->Iterations(60)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Peak resident memory of the whole run (window, GL driver, level, renderer).
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM", 0) == 0) std::printf("peak memory: %s\n", line.c_str() + 6);
    Engine::Reset();
    return 0;
}
