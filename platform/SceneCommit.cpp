/*
 * Hands a built group of objects to a scene: the first object is linked under the parent or the
 * scene's roots, then each one is unstaged and adopted. Activation is a separate call.
 */
#include "platform/SceneCommit.h"

#include "platform/GameObject.h"
#include "platform/Lifecycle.h"
#include "platform/Scene.h"

void SceneCommit::Attach(std::vector<std::unique_ptr<GameObject>> objects, Scene& scene, Transform* parent) {
    if (objects.empty()) return;
    GameObject& root = *objects.front();
    if (parent) {
        root.transform().parent_ = parent;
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
