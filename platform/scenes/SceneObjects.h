#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/loop/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"

/// Copies `original` (a template or a live object) with all its children and components. The
/// copy is named "<name>(Clone)", placed at the top level of the active scene (or under
/// `parent`), and its components are created and enabled inside this call. References inside
/// the copy that pointed into the original point into the copy.
GameObject& Instantiate(const GameObject& original);
GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
/// Copy under `parent`; with worldPositionStays the original's world pose is kept, else its local one.
GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays = false);
/// Copies a component's object and returns the copy's matching component.
template <class T>
T& Instantiate(const T& component, const glm::vec3& position, const glm::quat& rotation) {
    GameObject& copy = Instantiate(component.gameObject(), position, rotation);
    return *copy.GetComponent<T>();
}

/// Destroys an object (with its children) or a component at the end of the frame, or `delay`
/// game seconds later. OnDisable and OnDestroy run then; handles read as empty afterwards.
void Destroy(Object& target, float delay = 0.0f);
inline void Destroy(GameObject* target, float delay = 0.0f) {
    if (target) Destroy(static_cast<Object&>(*target), delay);
}
/// Destroys now, outside the frame order. For tools and loaders; game code uses Destroy.
void DestroyImmediate(Object& target);
/// Keeps a top-level object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject& object);

/// Every T on active objects (or on all objects) of the loaded scenes, in scene order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    for (Scene* scene : Engine::LoadedScenes()) {
        for (const auto& object : scene->objects()) {
            if (!includeInactive && !object->activeInHierarchy()) continue;
            object->GetComponents(found);
        }
    }
    return found;
}
/// The first T on an active object of the loaded scenes, or null.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* scene : Engine::LoadedScenes()) {
        for (const auto& object : scene->objects()) {
            if (!includeInactive && !object->activeInHierarchy()) continue;
            if (T* c = object->GetComponent<T>()) return c;
        }
    }
    return nullptr;
}
