/*
 * Builds scene objects around a transform, owns their components and decides when a change must
 * run lifecycle hooks. Templates, staged objects and objects outside a scene only record the
 * change; in a live scene it goes on to Lifecycle if the hierarchy is active. Questions about
 * ancestors are answered by walking the transform parents, with nothing cached.
 */
#include "platform/objects/GameObject.h"

#include <vector>

#include "platform/loop/Engine.h"
#include "platform/loop/internal/Lifecycle.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/Reflection.h"

GameObject::GameObject() : GameObject(1) {}

// The transform takes place 0, which the destructor relies on to delete it last.
GameObject::GameObject(std::size_t components) {
    components_.reserve(components);
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform->gameObject_ = this;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Components go first (last added first), the transform last, so none outlives its object.
    while (components_.size() > 1) components_.pop_back();
    // A single clear() for the whole list would leave the order of destruction unspecified.
    components_.clear();
}

GameObject& GameObject::Create(std::string name) {
    std::unique_ptr<GameObject> owned(new GameObject());
    GameObject& object = *owned;
    object.setName(std::move(name));
    Scene& scene = Engine::ActiveScene();
    scene.AddRoot(object.transform());
    scene.Adopt(std::move(owned));
    return object;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->transform_->parent_ ? o->transform_->parent_->gameObject_ : nullptr)
        if (!o->activeSelf_) return false;
    return true;
}

bool GameObject::beingDestroyed() const {
    // Only a destruction under way in a scene deletes the object; elsewhere the flag stays set.
    for (const GameObject* o = this; o; o = o->transform_->parent_ ? o->transform_->parent_->gameObject_ : nullptr)
        if (o->destroyRequested_ && o->scene_) return true;
    return false;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    if (isTemplate_ || staged_ || scene_ == nullptr) {
        activeSelf_ = active;
        return;
    }
    // The parent is asked, not this object: under an inactive parent the object is inactive before
    // and after, so just the flag changes and no hook runs.
    const bool parentActive = !transform_->parent_ || transform_->parent_->gameObject().activeInHierarchy();
    if (!active) {
        // OnDisable runs while the flag still reads active; Activate below needs it set first, as
        // it acts only on an object active in the hierarchy.
        if (parentActive) Lifecycle::Deactivate(*this);
        activeSelf_ = false;
    } else {
        activeSelf_ = true;
        if (parentActive) Lifecycle::Activate(*this);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    // The owner and the list entry are set by now, so Awake and OnEnable can already look up this
    // component.
    if (!isTemplate_ && !staged_ && scene_ && activeInHierarchy()) Lifecycle::StartComponent(c);
}

Component* GameObject::AddComponentByName(const std::string& typeName) {
    const TypeInfo* info = TypeRegistry::Find(typeName);
    if (!info || info->kind != TypeKind::Component) return nullptr;
    std::unique_ptr<Object> made = info->create();
    auto* component = dynamic_cast<Component*>(made.get());
    // Ownership is released only after the cast succeeds, so an object that is no component is
    // deleted on return.
    if (!component) return nullptr;
    made.release();
    Attach(std::unique_ptr<Component>(component));
    return component;
}

// Built once from the root down: prepending name by name costs the square of the depth.
std::string GameObject::path() const {
    // Gathered from the leaf up, then read backwards: Anchor, Holder, Track becomes
    // "Track/Holder/Anchor".
    std::vector<const std::string*> names{&name()};
    for (Transform* t = transform_->parent_; t; t = t->parent_) names.push_back(&t->gameObject().name());
    std::string p;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) p += '/';
        p += **it;
    }
    return p;
}

std::string GameObject::describe() const {
    std::string text = "'";  // appended in place: see Component::describe
    text += path();
    text += '\'';
    return text;
}
