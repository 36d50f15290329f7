#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/objects/Transform.h"

class Scene;

/// A scene object: a name, an active flag, a transform (its first component) with parent and
/// children, and components looked up by type.
class GameObject final : public Object {
public:
    /// A new empty object at the top level of the active scene, created and enabled at once.
    static GameObject& Create(std::string name = "GameObject");
    ~GameObject() override;

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and all its parents active.
    bool activeInHierarchy() const;
    /// Activating runs Awake (once) and OnEnable of its enabled components and those of its
    /// active children; deactivating runs OnDisable and stops their routines.
    void SetActive(bool active);

    /// Physics layer (0..31); layer 2 is ignored by ray casts by default.
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    /// True while this object, or one it hangs under, is being destroyed: from just before its
    /// components' OnDisable and OnDestroy until it is deleted.
    bool beingDestroyed() const;

    /// True for objects that belong to a template (prefab): they never run lifecycle hooks.
    bool isTemplate() const { return isTemplate_; }

    /// Adds a component of type T; on an active object its Awake and OnEnable run inside this call.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        Attach(std::move(owned));
        return component;
    }
    /// Adds a component by its registered type name; null for an unknown name.
    Component* AddComponentByName(const std::string& typeName);

    /// The first component of type T on this object, or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* found = dynamic_cast<T*>(c.get()); found && !found->destroyed_) return found;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* found = dynamic_cast<T*>(c.get()); found && !found->destroyed_) out.push_back(found);
    }
    /// The first T on this object or its descendants (depth first, in child order).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    /// The first T on this object or its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Path from the top of its scene or template ("Track/Holder/Anchor").
    std::string path() const;
    std::string describe() const override;

private:
    friend class Engine;
    friend class Lifecycle;
    friend class Scene;
    friend class SceneBuilder;
    friend class Transform;
    friend class Cloning;
    friend class SceneCommit;
    friend class AssetDatabase;
    GameObject();
    /// With room for `components` components, the transform included (copies of templates).
    explicit GameObject(std::size_t components);
    void Attach(std::unique_ptr<Component> component);

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::size_t sceneSlot_ = 0;  // place in its scene's object list
    bool activeSelf_ = true;
    bool isTemplate_ = false;
    bool staged_ = false;  // built by a loader but not yet part of a live scene
    bool destroyRequested_ = false;
    int layer_ = 0;
};

#include "platform/objects/GameObjectTemplates.h"
