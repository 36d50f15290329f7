// The cost of one game frame of the ball chain (one physics step plus every game component:
// controller, balls, followers, path collider, routines) for chains of 10, 50, 200 and 1000
// balls, against stepping the same Bullet world with no game code in the same run. Both run
// on the rig level, on a closed loop, with the chain at full speed.
//
// BM_ChainFrame/N: whole frames; its counters split each frame into the time inside Bullet's step
// (bullet_us), the whole physics step with pose and contact work (physics_us), and the rest.
// BM_RawPhysics/N: the same world stepped with Physics::Simulate, the chain's holder carried
// along the path at the same speed by plain transform writes, no component running.
// BM_LevelFrame/L: frames of the game's level at build index L (every shipped level) played by
// the careful autoplayer, which does what the hint zones ask, from 10 to 20 s of game time; its
// counters say how many physics steps a frame took and at what time scale, and a row whose
// frames stood still (time scale 0) is refused rather than reported. `steady_allocs` counts the
// heap allocations of the steady frames only (no death, no ball added, no piece knocked free,
// no object made or destroyed, no press or release: `steady_frames` of the 500); `allocs` those of all frames.
// Report: medians of both, their ratio, and frame_us / bullet_us of the game frames.
// Every benchmark counts heap allocations per frame (allocs): none once a level runs;
// BENCH_TRACE_ALLOCS=N prints where the first N counted ones come from, BENCH_TRACE_STEADY=1
// where those of BM_LevelFrame's steady frames come from.
// BM_SlowDeviceFrame/N/S: a 0.2 s frame run as four frames (S = 1) or as one (S = 0).
// BM_StateDigest/N: the state hash that --trace writes once per second of game time (every body's
// pose and velocities and the ball count), on the same chain; against BM_ChainFrame/N it gives
// the cost of one state line, and over the frames of a second (50 at this step) its share per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <tuple>

#include "autoplay/Autoplayer.h"
#include "chain/GameController.h"
#include "platform/app/InputDriver.h"
#include "platform/app/TraceFile.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Pause.h"
#include "platform/loop/Time.h"
#include "platform/objects/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/scenes/Reflection.h"
#include "platform/scenes/SceneObjects.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "support/AssetFolder.h"
#include "support/CountingAllocator.h"

namespace {
namespace fs = std::filesystem;
using bench::AllocationCount;
using bench::StartScene;

// A private asset folder: the game's templates and data, and the rig level on a closed loop.
fs::path MakeAssets(int balls) {
    const fs::path root = bench::MakeAssetFolder("ballchain-bench-chain-" + std::to_string(balls),
                                                 {{"Rig.json", bench::LoopedRigLevel(balls)}});
    bench::WriteLongChainAnchors(root, balls);
    return root;
}

// Loads the rig with `balls` balls, lets every ball arrive (one per frame) and holds the pointer.
bool LoadRig(benchmark::State& state, int balls) {
    if (!StartScene(state, MakeAssets(balls), 0)) return false;
    InputFeed::PointerDown(0, 270, 480);
    for (int i = 0; i < balls + 50; ++i) Engine::Step(0.02);
    return true;
}

void BM_ChainFrame(benchmark::State& state) {
    if (!LoadRig(state, static_cast<int>(state.range(0)))) return;
    const PhysicsStats before = Physics::Inspect();
    const auto start = std::chrono::steady_clock::now();
    const AllocationCount allocations;
    for (auto _ : state) Engine::Step(0.02);  // one fixed step per frame
    allocations.Report(state);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const PhysicsStats after = Physics::Inspect();
    const double frames = static_cast<double>(state.iterations());
    state.counters["frame_us"] = seconds / frames * 1e6;
    state.counters["bullet_us"] = (after.bulletSeconds - before.bulletSeconds) / frames * 1e6;
    state.counters["physics_us"] = (after.physicsSeconds - before.physicsSeconds) / frames * 1e6;
    state.counters["swept"] = double(after.sweptMoves - before.sweptMoves) / frames;
    Engine::Reset();
}

void BM_RawPhysics(benchmark::State& state) {
    if (!LoadRig(state, static_cast<int>(state.range(0)))) return;
    SplineFollower* follower = FindObjectOfType<SplineFollower>();
    if (!follower || !follower->spline()) return state.SkipWithError("the rig has no chain on a path");
    Transform& holder = follower->transform();
    const SplinePath& path = *follower->spline();
    double percent = follower->GetPercent();
    const float speed = follower->followSpeed();
    const AllocationCount allocations;
    for (auto _ : state) {
        percent = path.Travel(percent, speed * 0.02);
        const SplineSample at = path.Evaluate(percent);
        holder.SetPositionAndRotation(at.position, at.rotation());
        Physics::Simulate(0.02f);
    }
    allocations.Report(state);
    Engine::Reset();
}

// The game's own level at build index `state.range(0)`, played by the careful autoplayer: ten
// seconds of game time first, then the frames of the next ten (500 frames of 0.02 s at time
// scale 1).
void BM_LevelFrame(benchmark::State& state) {
    Autoplayer player({AutoplayPolicy{}, 1, 0});
    if (!StartScene(state, BALLCHAIN_ASSET_DIR, static_cast<int>(state.range(0)))) return;
    constexpr double kFrame = 0.02;
    const auto frame = [&] {
        DriveInput(player, kFrame);
        Engine::Step(kFrame);
    };
    while (Time::time() < 10.0 && Time::frameCount() < 5000) frame();
    const PhysicsStats start = Physics::Inspect();
    const double gameStart = Time::time();
    long paused = 0;
    // A steady frame: no ball died or came, no piece was knocked free (no body came, went or
    // turned dynamic), no joint broke, no object was made or destroyed (a popped ball goes some
    // frames after its death) and the pointer was neither pressed nor let go.
    long steadyFrames = 0, steadyAllocations = 0;
    const auto shape = [&] {
        const PhysicsStats now = Physics::Inspect();
        const GameController* chain = GameController::instance.get();
        const std::size_t balls = chain ? chain->activeBalls().size() : 0;
        return std::tuple(now.bodies, now.dynamicBodies, now.joints, now.brokenJoints, balls, player.holding(),
                          Engine::Components().size());
    };
    const AllocationCount allocations;
    for (auto _ : state) {
        const auto before = shape();
        bench::DropFrameTraces();
        const long allocated = bench::Allocations();
        frame();
        if (Pause::TimeScale() <= 0.0f) ++paused;
        if (shape() == before) {
            ++steadyFrames;
            steadyAllocations += bench::Allocations() - allocated;
            bench::KeepFrameTraces();
        }
    }
    allocations.Report(state);
    state.counters["steady_frames"] = double(steadyFrames);
    state.counters["steady_allocs"] = steadyFrames ? double(steadyAllocations) / double(steadyFrames) : 0.0;
    const PhysicsStats after = Physics::Inspect();
    const double frames = double(state.iterations());
    state.counters["physics_steps_per_frame"] = double(after.steps - start.steps) / frames;
    state.counters["time_scale"] = (Time::time() - gameStart) / (frames * kFrame);
    state.counters["swept"] = double(after.sweptMoves - start.sweptMoves) / frames;
    if (paused > 0)
        state.SkipWithError(
            (std::to_string(paused) + " frames stood still (time scale 0): a paused game measures nothing").c_str());
    Engine::Reset();
}

// BM_SlowDeviceFrame/N/S: one 0.2 s frame (a device that draws 5 frames a second) of the rig with
// N balls, the pointer let go (held, a chain run in one frame comes apart). S = 1 runs it as the
// engine does, four frames of 0.05 s drawn once; S = 0 as one frame (Time::maximumFrameTime
// off). Both take the same ten physics steps; game_us is the time outside them, `joints` the
// balls still hanging at the end (compare rows with the same count).
void BM_SlowDeviceFrame(benchmark::State& state) {
    if (!LoadRig(state, static_cast<int>(state.range(0)))) return;
    InputFeed::PointerUp(0, 270, 480);
    for (int i = 0; i < 100; ++i) Engine::Step(0.02);  // down to the slowest speed
    Time::setMaximumFrameTime(state.range(1) ? kDefaultMaximumFrameTime : 0.0f);
    const long framesBefore = Time::frameCount();
    const PhysicsStats before = Physics::Inspect();
    const auto start = std::chrono::steady_clock::now();
    const AllocationCount allocations;
    for (auto _ : state) Engine::Step(0.2);
    allocations.Report(state);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const PhysicsStats after = Physics::Inspect();
    const double frames = static_cast<double>(state.iterations());
    state.counters["frame_calls"] = double(Time::frameCount() - framesBefore) / frames;
    state.counters["game_us"] = (seconds - (after.physicsSeconds - before.physicsSeconds)) / frames * 1e6;
    state.counters["joints"] = static_cast<double>(after.joints);
    Engine::Reset();
}

void BM_StateDigest(benchmark::State& state) {
    LoadRig(state, static_cast<int>(state.range(0)));
    TraceFile::SetStateCount("balls", [] { return 0L; });  // the game's count is one call; its cost is the bodies'
    for (auto _ : state) benchmark::DoNotOptimize(TraceFile::StateHash());
    TraceFile::SetStateCount({}, nullptr);
    state.counters["bodies"] = static_cast<double>(Physics::Inspect().bodies);
    Engine::Reset();
}
}  // namespace

// Both benchmarks run the same chain lengths, so their figures pair up line by line.
void ChainLengths(benchmark::internal::Benchmark* b) {
    b->Arg(10)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}
// A frame's cost depends on where the chain is on its loop: both run the same 1 000 frames from
// the same start, so that builds of different speed still compare frame for frame.
void SameFrames(benchmark::internal::Benchmark* b) {
    ChainLengths(b);
    b->Iterations(1000);
}
BENCHMARK(BM_ChainFrame)->Apply(SameFrames);
BENCHMARK(BM_RawPhysics)->Apply(SameFrames);
// Every level of the build list (build indices 2 to 13).
BENCHMARK(BM_LevelFrame)->DenseRange(2, 13)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StateDigest)->Apply(ChainLengths);
BENCHMARK(BM_SlowDeviceFrame)
    ->ArgsProduct({{10, 50}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
