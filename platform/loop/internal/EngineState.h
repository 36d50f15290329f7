#pragma once
#ifndef BALLCHAIN_ENGINE_INTERNALS
#error \
    "platform/loop/internal/EngineState.h is internal to the engine: only platform/ code, its tests and benchmarks may include it; game code uses the public headers of platform/loop/"
#endif
// Engine-internal: the state the frame loop (Engine.cpp) and the lifecycle steps (Lifecycle.cpp)
// share: loaded scenes, live components, destruction queues, modules.
#include <memory>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Scene.h"

class Component;

namespace engine_internal {
struct DelayedDestroy {
    Ref<Object> target;
    double dueAt;
};

struct EngineState {
    EngineState();
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::vector<Scene*> loaded;
    std::vector<Component*> components;  // awake components; null where one was destroyed
    std::size_t componentHoles = 0;
    // For each frame hook (Update, LateUpdate, FixedUpdate): the places in `components`, in
    // order, of the components that may have something to do in it; left out are those whose
    // class has no such hook and those that paused it. A place dropped since the last
    // compaction reads as ~place, so the list stays sorted.
    std::vector<int> hooked[kFrameHookCount];
    std::size_t hookedHoles = 0;
    std::size_t* hookCursor[kFrameHookCount] = {};  // where a pass over a list is
    std::vector<int> remap;                         // room for compaction
    std::vector<Component*> pendingStart;
    std::vector<Ref<Object>> destroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<EngineModule*> modules;
    // Room reused by each destruction (see BorrowedVector): the objects of a hierarchy, their
    // ownership on the way out, and the batch of the queue being worked through.
    std::vector<GameObject*> spareHierarchy;
    std::vector<std::unique_ptr<GameObject>> spareOwned;
    std::vector<Ref<Object>> spareBatch;
    double fixedAccumulator = 0.0;
    TraceSink trace;
    int depth = 0;
    long run = 1;
    long sceneLoads = 0;  // scenes made active in this run
};

/// The one engine state; never destroyed, so that objects left at exit are reclaimed by the process.
EngineState& E();
/// Rebuilds the list of loaded scenes from the active and persistent ones.
void RefreshLoaded();
/// Creates the active and persistent scenes if they do not exist yet.
void EnsureScenes();

/// Destroys what Destroy() queued this frame (not while a callback is in progress).
void ProcessDestroyQueue();
/// Destroys the objects whose delayed destruction is due.
void RunDelayedDestroys();
/// Runs the destruction steps of every object of `scene`.
void UnloadScene(Scene& scene);

/// Marks a callback in progress for as long as it lives: destruction waits until the depth is 0.
struct Depth {
    Depth() { ++E().depth; }
    ~Depth() { --E().depth; }
};
}  // namespace engine_internal
