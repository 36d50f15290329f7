#pragma once
#ifndef BALLCHAIN_ENGINE_INTERNALS
#error \
    "platform/loop/internal/Lifecycle.h is internal to the engine: only platform/ code, its tests and benchmarks may include it; game code uses the public headers of platform/loop/"
#endif
// Engine-internal: the lifecycle steps shared by the scene loader, instantiation, activation
// and destruction. Game code never includes this.
#include <functional>
#include <memory>
#include <vector>

class Component;
enum FrameHook : int;
class GameObject;
class Scene;
class Transform;

class Lifecycle {
public:
    /// Awake (once) and OnEnable for every component of `object` and its active children, if
    /// the object is active in the hierarchy.
    static void Activate(GameObject& object);
    /// OnDisable for every component that had OnEnable, children included; stops their routines.
    static void Deactivate(GameObject& object);
    /// Awake and OnEnable of one component just attached to an object active in the hierarchy.
    static void StartComponent(Component& component);
    static void SetComponentEnabled(Component& component, bool enabled);

    /// Runs OnDisable / OnDestroy for `object` and its children and deletes them now.
    static void DestroyObjectNow(GameObject& object);
    static void DestroyComponentNow(Component& component);
    /// Deletes objects that never ran lifecycle hooks (staging areas, templates).
    static void DiscardSilently(std::vector<std::unique_ptr<GameObject>>& objects);

    /// Moves loader-built objects (parents before children) into `scene` and activates the roots.
    static void Commit(std::vector<std::unique_ptr<GameObject>> objects, Scene& scene);

    /// `object` and all its descendants, parents first.
    static void CollectHierarchy(GameObject& object, std::vector<GameObject*>& out);

    // Frame steps of the engine.
    static void RunStarts();
    static void RunUpdates();
    static void RunFixedSteps();
    static void CompactComponents();
    static void BroadcastQuit();

    /// Takes `component` out of the engine's list for frame hook `hook`, or puts it back in its
    /// place.
    static void DropHook(Component& component, FrameHook hook);
    static void RestoreHook(Component& component, FrameHook hook);

private:
    template <class Hook>
    static void ForEachHooked(FrameHook list, Hook hook);
    static void Forget(Component& c);
    static void RunOnDestroy(GameObject& object);
};
