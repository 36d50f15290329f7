/*
 * Moves staged objects into a scene in two steps: Attach links and hands them over, Activate
 * starts them. Keeping these apart lets a caller set the pose in between.
 */
#include "platform/scenes/internal/SceneCommit.h"

#include "platform/loop/internal/Lifecycle.h"
#include "platform/objects/GameObject.h"
#include "platform/scenes/Scene.h"

void SceneCommit::Attach(std::vector<std::unique_ptr<GameObject>> objects, Scene& scene, Transform* parent) {
    if (objects.empty()) return;
    // The first object must be the hierarchy's root; the others are expected to be linked below it
    // already.
    GameObject& root = *objects.front();
    if (parent) {
        root.transform().parent_ = parent;
        root.transform().Invalidate();
        parent->children_.push_back(&root.transform());
    } else {
        scene.AddRoot(root.transform());
    }
    for (auto& o : objects) {
        o->staged_ = false;
        scene.Adopt(std::move(o));
    }
}

void SceneCommit::Activate(GameObject& root) { Lifecycle::Activate(root); }
