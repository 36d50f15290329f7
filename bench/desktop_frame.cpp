// Cost of one frame of the rig level with 50 balls at 540 x 960: the game alone (physics and
// every component) against the same frame drawn by the desktop renderer, in the same run.
// Needs a display: xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/bench_desktop_frame
//
// Counters: heap allocations per frame once the level runs, of the game step and of the render
// step (which must add none of its own; BENCH_TRACE_ALLOCS=N prints where the first N come
// from). Wall time includes waiting for the GPU (glFinish); CPU time is this process's work,
// which under Mesa's software rasteriser includes its drawing threads.
#include <benchmark/benchmark.h>

#include <execinfo.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>

#include "platform/Random.h"
#include "platform/desktop/DesktopRenderer.h"
#include "platform/desktop/SdlWindow.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/Engine.h"
#include "platform/scenes/AssetDatabase.h"

namespace {
std::atomic<long> g_allocations{0};
std::atomic<int> g_traceLeft{0};  // BENCH_TRACE_ALLOCS=N prints where the first N frame allocations come from
}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (g_traceLeft > 0 && g_traceLeft-- > 0) {
        void* frames[24];
        const int n = backtrace(frames, 24);
        std::fprintf(stderr, "-- allocation of %zu bytes\n", size);
        backtrace_symbols_fd(frames, n, 2);
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// GCC pairs the inlined replacement delete with the built-in new and warns; both sides are ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {
namespace fs = std::filesystem;
constexpr int kWidth = 540, kHeight = 960;
constexpr double kFrame = 1.0 / 60.0;

// The rig level with its chain grown to 50 balls, in an asset folder of its own.
fs::path MakeLevel() {
    const fs::path source = BALLCHAIN_ASSET_DIR;
    const fs::path dir = fs::temp_directory_path() / "ballchain_bench_rig50";
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    fs::create_directory_symlink(source / "data", dir / "data");
    fs::create_directory_symlink(source / "templates", dir / "templates");
    std::ifstream in(source / "scenes" / "RigLevel.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    for (auto& object : scene["objects"])
        for (auto& c : object["components"])
            if (c.value("type", "") == "GameController") c["_startingBallCount"] = 49;
    std::ofstream(dir / "scenes" / "RigLevel.json") << scene.dump();
    std::ofstream(dir / "build.json") << R"({"scenes": ["scenes/RigLevel.json"]})";
    return dir;
}

struct Rig {
    SdlWindow window;
    std::unique_ptr<DesktopRenderer> renderer;
    bool ok = false;
    Rig() {
        std::string error;
        if (!window.Open("bench", kWidth, kHeight, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return;
        }
        window.SetVsync(false);
        renderer = std::make_unique<DesktopRenderer>();
        if (!renderer->Init(error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return;
        }
        AssetDatabase::SetRoot(MakeLevel());
        std::vector<std::string> errors;
        if (!AssetDatabase::LoadBuildList(error) || !AssetDatabase::LoadDataAssets(errors)) return;
        ok = true;
    }
    // A fresh level, run until the chain has all its balls and the buffers have grown.
    void Restart() {
        Engine::Reset();
        Random::InitState(7);
        InputFeed::SetScreenSize(kWidth, kHeight);
        renderer->SetSize(kWidth, kHeight);
        Engine::Start(0);
        InputFeed::PointerDown(0, 270, 300);  // hold: the chain runs at full speed
        for (int i = 0; i < 90; ++i) Engine::Step(kFrame);
    }
};

Rig& TheRig() {
    static Rig rig;
    return rig;
}

void Frames(benchmark::State& state, bool draw) {
    Rig& rig = TheRig();
    if (!rig.ok) {
        state.SkipWithError("no window or level");
        return;
    }
    rig.Restart();
    long gameAllocations = 0, renderAllocations = 0;
    double submitSeconds = 0.0;  // the render step's own calls, before waiting for the GPU
    if (const char* trace = std::getenv("BENCH_TRACE_ALLOCS"); trace && draw) g_traceLeft = std::atoi(trace);
    for (auto _ : state) {
        // The render step is called here, at its place after the frame's work, so its
        // allocations can be told apart from the game's.
        const long start = g_allocations.load();
        Engine::Step(kFrame);
        const long stepped = g_allocations.load();
        if (draw) {
            const auto t0 = std::chrono::steady_clock::now();
            rig.renderer->Render();
            submitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            rig.renderer->targets().Present(kWidth, kHeight);
            rig.window.Swap();
            glFinish();
        }
        gameAllocations += stepped - start;
        renderAllocations += g_allocations.load() - stepped;
    }
    g_traceLeft = 0;
    const double frames = double(state.iterations());
    state.counters["game_allocs"] = benchmark::Counter(double(gameAllocations) / frames);
    state.counters["render_allocs"] = benchmark::Counter(double(renderAllocations) / frames);
    state.counters["submit_ms"] = benchmark::Counter(submitSeconds * 1000.0 / frames);
}

void BM_GameOnly(benchmark::State& state) { Frames(state, false); }
void BM_GameAndRender(benchmark::State& state) { Frames(state, true); }
// 240 frames (4 s of play) each, repeated so the medians mean something on a shared machine.
BENCHMARK(BM_GameOnly)
    ->Iterations(240)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameAndRender)
    ->Iterations(240)
    ->Repetitions(5)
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
