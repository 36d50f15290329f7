#include "platform/scenes/Scene.h"

#include <algorithm>

#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
Scene::~Scene() = default;

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == &object; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    objects_.erase(it);
    owned->scene_ = nullptr;
    return owned;
}

void Scene::AddRoot(Transform& root, int index) {
    if (index < 0 || index > static_cast<int>(roots_.size())) {
        roots_.push_back(&root);
    } else {
        roots_.insert(roots_.begin() + index, &root);
    }
}

void Scene::RemoveRoot(Transform& root) { std::erase(roots_, &root); }
