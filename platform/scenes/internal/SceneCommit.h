#pragma once
#ifndef BALLCHAIN_ENGINE_INTERNALS
#error \
    "platform/scenes/internal/SceneCommit.h is internal to the engine: only platform/ code, its tests and benchmarks may include it; game code uses the public headers of platform/scenes/"
#endif
// Engine-internal: moving objects that a loader or a copy built into a live scene.
#include <memory>
#include <vector>

class GameObject;
class Scene;
class Transform;

class SceneCommit {
public:
    /// Adds the objects (parents first) to `scene`; the first becomes a child of `parent`, or a
    /// top-level object when `parent` is null. No hook runs yet.
    static void Attach(std::vector<std::unique_ptr<GameObject>> objects, Scene& scene, Transform* parent);
    /// Runs the creation and enable steps of an attached hierarchy.
    static void Activate(GameObject& root);
};
