/*
 * Keeps a scene's owned objects and ordered root list, with each entry's index also stored on the
 * object or transform itself. Removal looks up that index, leaves a null in the list and counts
 * it; Settle later closes the gaps and renumbers. The stored index is a hint that Release and
 * RemoveRoot check before using it, falling back to a search.
 */
#include "platform/scenes/Scene.h"

#include <algorithm>

#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
// Defined here because destroying the unique_ptrs needs the full GameObject type, which the header
// only forward-declares.
Scene::~Scene() = default;

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    std::size_t slot = object.sceneSlot_;
    // A slot that is out of range, or holds null or another object, is not trusted; an object this
    // scene does not own yields null.
    if (slot >= objects_.size() || objects_[slot].get() != &object) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == &object; });
        if (it == objects_.end()) return nullptr;
        slot = static_cast<std::size_t>(it - objects_.begin());
    }
    std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
    ++objectHoles_;
    owned->scene_ = nullptr;
    return owned;
}

void Scene::AddRoot(Transform& root, int index) {
    // An explicit index counts live roots, so holes must go first. Inserting X at 1 in [A, B]
    // gives [A, X, B] and renumbers X to 1 and B to 2.
    if (index >= 0) Settle();
    if (index < 0 || index > static_cast<int>(roots_.size())) {
        root.rootSlot_ = roots_.size();
        roots_.push_back(&root);
        return;
    }
    roots_.insert(roots_.begin() + index, &root);
    for (std::size_t i = static_cast<std::size_t>(index); i < roots_.size(); ++i) roots_[i]->rootSlot_ = i;
}

void Scene::RemoveRoot(Transform& root) {
    std::size_t slot = root.rootSlot_;
    if (slot >= roots_.size() || roots_[slot] != &root) {
        auto it = std::find(roots_.begin(), roots_.end(), &root);
        if (it == roots_.end()) return;
        slot = static_cast<std::size_t>(it - roots_.begin());
    }
    roots_[slot] = nullptr;
    ++rootHoles_;
}

void Scene::Settle() const {
    if (objectHoles_ > 0) {
        // Erasing keeps the order: [A, null, C] becomes [A, C], and C's slot drops from 2 to 1.
        std::erase(objects_, nullptr);
        for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneSlot_ = i;
        objectHoles_ = 0;
    }
    if (rootHoles_ > 0) {
        std::erase(roots_, nullptr);
        for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->rootSlot_ = i;
        rootHoles_ = 0;
    }
}
