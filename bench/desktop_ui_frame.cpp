// Cost of the interface: one frame of the rig level (its own chain, 540 x 960)
// with the full widget tree of the GameCanvas template against the same level
// without it, headless (the game step alone) and drawn by the desktop renderer,
// in the same run. The interface's share is the difference of each pair; the
// counters give heap allocations per frame. Needs a display: xvfb-run -a -s
// "-screen 0 1280x1024x24" build/release/bench/bench_desktop_ui_frame
#include <benchmark/benchmark.h>

#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/Random.h"
#include "platform/desktop/DesktopRenderer.h"
#include "platform/desktop/SdlWindow.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/scenes/AssetDatabase.h"
#include "ui/UIManager.h"

namespace {
std::atomic<long> g_allocations{0};
std::atomic<int> g_traceLeft{0};  // BENCH_TRACE_ALLOCS=N prints where the first
                                  // N frame allocations come from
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
// GCC pairs the inlined replacement delete with the built-in new and warns;
// both sides are ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {
namespace fs = std::filesystem;
constexpr int kWidth = 540, kHeight = 960;
constexpr double kFrame = 1.0 / 60.0;

// The rig level as shipped (scene 0) and without its interface (scene 1), in a
// folder of its own.
fs::path MakeLevels() {
    const fs::path source = BALLCHAIN_ASSET_DIR;
    const fs::path dir = fs::temp_directory_path() / "ballchain_bench_ui";
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    fs::create_directory_symlink(source / "data", dir / "data");
    fs::create_directory_symlink(source / "templates", dir / "templates");
    std::ifstream in(source / "scenes" / "RigLevel.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    nlohmann::json bare = scene;
    auto& objects = bare["objects"];
    for (auto it = objects.begin(); it != objects.end();)
        it = it->value("instance", "") == "GameCanvas" ? objects.erase(it) : it + 1;
    std::ofstream(dir / "scenes" / "WithInterface.json") << scene.dump();
    std::ofstream(dir / "scenes" / "Bare.json") << bare.dump();
    std::ofstream(dir / "build.json") << R"({"scenes": ["scenes/WithInterface.json", "scenes/Bare.json"]})";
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
        AssetDatabase::SetRoot(MakeLevels());
        std::vector<std::string> errors;
        if (!AssetDatabase::LoadBuildList(error) || !AssetDatabase::LoadDataAssets(errors)) return;
        ok = true;
    }
    // A fresh level, run until its chain is complete and the buffers have grown.
    void Restart(int scene) {
        Engine::Reset();
        Random::InitState(7);
        InputFeed::SetScreenSize(kWidth, kHeight);
        renderer->SetSize(kWidth, kHeight);
        Engine::Start(scene);
        InputFeed::PointerDown(0, 270,
                               300);  // hold: the chain runs, the progress bar moves
        for (int i = 0; i < 90; ++i) {
            Engine::Step(kFrame);
            renderer->Render();  // the renderer's caches fill before anything is counted
        }
    }
};

Rig& TheRig() {
    static Rig rig;
    return rig;
}

void Frames(benchmark::State& state, int scene, bool draw) {
    Rig& rig = TheRig();
    if (!rig.ok) {
        state.SkipWithError("no window or level");
        return;
    }
    rig.Restart(scene);
    long gameAllocations = 0, renderAllocations = 0;
    if (const char* trace = std::getenv("BENCH_TRACE_ALLOCS"); trace && draw) g_traceLeft = std::atoi(trace);
    for (auto _ : state) {
        const long start = g_allocations.load();
        Engine::Step(kFrame);
        const long stepped = g_allocations.load();
        if (draw) {
            rig.renderer->Render();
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
}

// The same level with its interface shown and hidden in turns (the canvas object switched
// between the timed frames), so that the load of a shared machine falls on both alike:
// the difference of the two averages is the interface's own cost per frame.
void Alternating(benchmark::State& state, bool draw) {
    Rig& rig = TheRig();
    if (!rig.ok) {
        state.SkipWithError("no window or level");
        return;
    }
    rig.Restart(0);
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
            rig.renderer->Render();
            rig.renderer->targets().Present(kWidth, kHeight);
            rig.window.Swap();
            glFinish();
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
