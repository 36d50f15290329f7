#include "platform/loop/Engine.h"

#include <algorithm>
#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/Log.h"
#include "platform/files/PlayerPrefs.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/Pause.h"
#include "platform/loop/Time.h"
#include "platform/loop/internal/EngineState.h"
#include "platform/loop/internal/Lifecycle.h"
#include "platform/loop/internal/RoutineScheduler.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/scenes/AssetDatabase.h"
#include "platform/scenes/internal/SceneLoading.h"

namespace engine_internal {
EngineState::EngineState() {
    // Room for what a frame of play destroys (balls, pieces, effects), so that destroying them
    // allocates nothing; a scene's teardown may grow these once.
    constexpr std::size_t kRoom = 256;
    destroyQueue.reserve(kRoom);
    delayedDestroys.reserve(kRoom);
    spareHierarchy.reserve(kRoom);
    spareOwned.reserve(kRoom);
    spareBatch.reserve(kRoom);
}

EngineState& E() {
    // Never destroyed: at exit, objects are left for the process to reclaim.
    static auto* state = new EngineState();
    return *state;
}

void RefreshLoaded() {
    EngineState& e = E();
    e.loaded.clear();
    if (e.active) e.loaded.push_back(e.active.get());
    if (e.persistent) e.loaded.push_back(e.persistent.get());
}

void EnsureScenes() {
    EngineState& e = E();
    if (!e.active) e.active = std::make_unique<Scene>("Untitled", -1);
    if (!e.persistent) e.persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    RefreshLoaded();
}
}  // namespace engine_internal

using namespace engine_internal;

void Engine::ReportFailure(const Component* component, const char* what, std::exception_ptr error) {
    const std::string who = component ? component->describe() : std::string("the engine");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of " + who + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " of " + who + " failed with an unknown error");
    }
}

// ---- scenes --------------------------------------------------------------------------------------

const std::vector<Scene*>& Engine::LoadedScenes() {
    EnsureScenes();
    return E().loaded;
}
Scene& Engine::ActiveScene() {
    EnsureScenes();
    return *E().active;
}
Scene& Engine::PersistentScene() {
    EnsureScenes();
    return *E().persistent;
}
const std::vector<Component*>& Engine::Components() { return E().components; }
TraceSink& Engine::Trace() { return E().trace; }
long Engine::runNumber() { return E().run; }
long Engine::sceneLoads() { return E().sceneLoads; }
bool Engine::sceneSwitchDue() { return SceneLoading::SwitchDue(); }
int Engine::frameDepth() { return E().depth; }

void Engine::AddModule(EngineModule& module) {
    auto& m = E().modules;
    if (std::find(m.begin(), m.end(), &module) == m.end()) m.push_back(&module);
}
void Engine::RemoveModule(EngineModule& module) { std::erase(E().modules, &module); }

namespace SceneSwitch {
// Replaces the active scene with the built one: unload, then create and enable the new objects.
void Apply(BuiltScene built) {
    EngineState& e = E();
    EnsureScenes();
    UnloadScene(*e.active);
    ProcessDestroyQueue();
    e.active = std::make_unique<Scene>(built.name, built.buildIndex);
    ++e.sceneLoads;
    RefreshLoaded();
    Log::Info("scene " + std::to_string(built.buildIndex) + " '" + built.name + "' loaded");
    if (e.trace.sceneLoaded) e.trace.sceneLoaded(built.buildIndex, built.name);
    Lifecycle::Commit(std::move(built.objects), *e.active);
}
}  // namespace SceneSwitch

namespace {
// The C library's heap, tuned once for scenes of many small objects (docs/desktop.md, "Memory").
// Without fast bins a freed block is merged with its free neighbours at once, while it and they
// are still in the cache; with them, the merging waits for the next large request or free and
// then walks every block the teardown of a big scene freed, long since cold.
void TuneHeap() {
#if defined(__GLIBC__)
    static const bool tuned = mallopt(M_MXFAST, 0) == 1;
    (void)tuned;
#endif
}
}  // namespace

bool Engine::Start(int buildIndex) {
    TuneHeap();
    std::vector<std::string> errors;
    auto built = SceneLoading::BuildNow(buildIndex, errors);
    if (!built) {
        SceneLoading::LogRefusal(buildIndex, errors);
        return false;
    }
    SceneSwitch::Apply(std::move(*built));
    return true;
}

namespace {
// How many frames a real frame of `gameSeconds` of game time runs as (see Time::maximumFrameTime).
int FramesFor(double gameSeconds) {
    const double limit = Time::maximumFrameTime();
    if (!(limit > 0.0) || gameSeconds <= limit + kTimeSlack) return 1;
    return static_cast<int>(std::ceil(gameSeconds / limit - kTimeSlack));
}
}  // namespace

// One frame of the loop: `realSeconds` of real time (`capped` of it turned into game time).
void Engine::RunFrame(double capped, double realSeconds, bool draw) {
    EngineState& e = E();
    ++Time::frameCount_;
    Time::unscaledDeltaTime_ = static_cast<float>(capped);
    Time::deltaTime_ = static_cast<float>(capped * Pause::TimeScale());
    Time::time_ += Time::deltaTime_;
    Time::unscaledTime_ += realSeconds;

    SceneLoading::ApplyPending(SceneSwitch::Apply);  // (1)
    InputFeed::BeginFrame();                         // (2)
    Lifecycle::RunFixedSteps();                      // (3)
    Lifecycle::RunStarts();                          // (4)
    Lifecycle::RunUpdates();                         // (5)
    RoutineScheduler::RunFrame();                    // (6)
    RunDelayedDestroys();
    for (EngineModule* m : e.modules) m->LateFrame(Time::deltaTime());  // (7)
    if (draw)
        for (EngineModule* m : e.modules) m->Render();  // (8)
    RoutineScheduler::RunEndOfFrame();                  // (9)
    ProcessDestroyQueue();                              // (10)
    SceneLoading::AdvanceAsync();
    SceneLoading::ApplyPending(SceneSwitch::Apply);
    Lifecycle::CompactComponents();
    PlayerPrefs::Save();
}

void Engine::Step(double realSeconds) {
    EnsureScenes();
    Depth depth;
    if (realSeconds < 0) realSeconds = 0;
    const double capped = std::min(realSeconds, static_cast<double>(Time::maximumDeltaTime()));
    // A long frame (a slow device) runs as several shorter ones, drawn once: whatever moves once
    // per frame then moves in steps no longer than at 20 frames a second, with the physics steps
    // of the frame dealt out among them. The first of them takes the frame's input.
    const int frames = FramesFor(capped * Pause::TimeScale());
    for (int i = 0; i < frames; ++i) RunFrame(capped / frames, realSeconds / frames, i + 1 == frames);
}

void Engine::Quit() {
    Lifecycle::BroadcastQuit();
    ProcessDestroyQueue();
    PlayerPrefs::Save();
}

void Engine::Reset() {
    EngineState& e = E();
    EnsureScenes();
    SceneLoading::CancelAll();
    UnloadScene(*e.active);
    UnloadScene(*e.persistent);
    ProcessDestroyQueue();
    RoutineScheduler::Reset();
    for (EngineModule* m : e.modules) m->Reset();
    e.active.reset();
    e.persistent.reset();
    e.components.clear();
    for (std::vector<int>& hooked : e.hooked) hooked.clear();
    e.componentHoles = e.hookedHoles = 0;
    e.pendingStart.clear();
    e.delayedDestroys.clear();
    e.destroyQueue.clear();
    e.fixedAccumulator = 0.0;
    e.trace = {};
    e.sceneLoads = 0;
    ++e.run;
    EnsureScenes();
    InputFeed::ReleaseAll();
    Pause::Reset();
    Time::frameCount_ = 0;
    Time::time_ = Time::unscaledTime_ = 0.0;
    Time::deltaTime_ = Time::unscaledDeltaTime_ = 0.0f;
    Time::timeScale_ = 1.0f;
    Time::fixedDeltaTime_ = 0.02f;
    Time::maximumFrameTime_ = kDefaultMaximumFrameTime;
}
