/*
 * Keeps a tree of local poses and derives world poses from it on demand. World-space setters
 * convert their argument into the parent's space and end in the local setters, which refuse bad
 * values, store the rest and call Touch() to raise the version and drop cached world values here
 * and below. Reads refill those caches from the root down. SetParent relinks the tree, moves the
 * subtree between scenes if needed, restores the world pose on request and only then activates or
 * deactivates.
 */
#include "platform/objects/Transform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/loop/internal/Lifecycle.h"
#include "platform/objects/GameObject.h"
#include "platform/scenes/Scene.h"

Transform::Transform() = default;
Transform::~Transform() = default;

// One bad value (a division by zero upstream, a blown-up joint) would spread to every child,
// collider and camera reading this transform; it stops here.
bool Transform::Finite(const float* values, int count, const char* what) {
    for (int i = 0; i < count; ++i) {
        if (std::isfinite(values[i])) continue;
        // One flag serves position, rotation and scale: after a refused position, a refused scale
        // is dropped without a log line.
        if (!reportedNonFinite_) {
            reportedNonFinite_ = true;
            Log::Error(gameObject_
                           ? gameObject().describe() + ": a non-finite " + what + " was refused; it stays as it was"
                           : std::string("a transform refused a non-finite ") + what);
        }
        return false;
    }
    return true;
}

void Transform::setLocalPosition(const glm::vec3& p) {
    const float values[] = {p.x, p.y, p.z};
    if (!Finite(values, 3, "position")) return;
    localPosition_ = p;
    Touch();
}

void Transform::setLocalRotation(const glm::quat& q) {
    // Storing the unit quaternion keeps rounding from building up over repeated Rotate calls. An
    // infinite component turns into NaN here, so the check below still catches it.
    const glm::quat unit = glm::normalize(q);
    const float values[] = {unit.x, unit.y, unit.z, unit.w};
    if (!Finite(values, 4, "rotation")) return;
    localRotation_ = unit;
    Touch();
}

void Transform::setLocalScale(const glm::vec3& s) {
    const float values[] = {s.x, s.y, s.z};
    if (!Finite(values, 3, "scale")) return;
    localScale_ = s;
    Touch();
}

void Transform::InvalidateTree() {
    matrixKept_ = rotationKept_ = false;
    for (Transform* child : children_) child->Invalidate();
}

const glm::mat4& Transform::WorldMatrix() const {
    if (!matrixKept_) {
        // Scale applies first, then rotation, then translation: with scale 2, a 90° turn about z
        // and position (5,0,0), the point (1,0,0) goes to (2,0,0), (0,2,0) and then (5,2,0).
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                                glm::scale(glm::mat4(1.0f), localScale_);
        // This call makes the parent keep its matrix before this one is marked kept. Invalidate's
        // early stop depends on that order.
        worldMatrix_ = parent_ ? parent_->WorldMatrix() * local : local;
        matrixKept_ = true;
    }
    return worldMatrix_;
}

const glm::quat& Transform::WorldRotation() const {
    if (!rotationKept_) {
        worldRotation_ = parent_ ? parent_->WorldRotation() * localRotation_ : localRotation_;
        rotationKept_ = true;
    }
    return worldRotation_;
}

glm::mat4 Transform::localToWorldMatrix() const { return WorldMatrix(); }

glm::vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

// With an unrotated parent at x = 10 and scale 2, a world x of 14 is stored as local x = 2.
void Transform::setPosition(const glm::vec3& p) { setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

glm::quat Transform::rotation() const { return WorldRotation(); }

void Transform::setRotation(const glm::quat& q) {
    // World rotation is parent * local, so the local part is the parent's inverse times q.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    // Both conversions depend on the parent alone, so neither call disturbs the other; a refusal
    // of one value still lets the other through.
    setPosition(p);
    setRotation(q);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // Undoes each parent's translation, rotation and scale in turn: exact for any chain of
    // them, and cheaper than inverting the world matrix. A zero scale maps its axis to 0.
    const glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    // Reverses the order in WorldMatrix: position off, rotation off, then scale. World (5,2,0)
    // from the example there gives (0,2,0), (2,0,0) and finally (1,0,0).
    const glm::vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    auto unscale = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {unscale(unrotated.x, localScale_.x), unscale(unrotated.y, localScale_.y),
            unscale(unrotated.z, localScale_.z)};
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat turn = Math::AngleAxis(degrees, axis);
    // A turn about the transform's own position leaves it there; writing it back would only
    // move it by the rounding of the way to the parent's space and back.
    const glm::vec3 here = position();
    if (point != here) setPosition(point + turn * (here - point));
    // Multiplying on the left turns about the world axis; on the right it would be the object's
    // own axis.
    setRotation(turn * rotation());
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 direction = worldTarget - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (glm::dot(direction, direction) < 1e-12f) return;
    setRotation(Math::LookRotation(direction, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // The walk starts at newParent itself, so parenting to oneself is caught too. It throws before
    // anything has been changed.
    for (Transform* t = newParent; t; t = t->parent_)
        if (t == this)
            throw std::invalid_argument("SetParent would make " + gameObject().describe() + " its own ancestor");

    GameObject& object = gameObject();
    // Read before relinking, because these getters go through parent_.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    const bool wasActive = object.activeInHierarchy();

    if (parent_) {
        std::erase(parent_->children_, this);
    } else if (object.scene()) {
        object.scene()->RemoveRoot(*this);
    }
    // Objects follow their new parent into its scene (templates and staged objects have none).
    Scene* fromScene = object.scene();
    Scene* toScene = newParent ? newParent->gameObject().scene() : fromScene;
    parent_ = newParent;
    // The new parent may keep no world values; a child that still kept some would be skipped by
    // later invalidations and go stale.
    Invalidate();
    if (parent_) {
        parent_->children_.push_back(this);
    } else if (object.scene()) {
        object.scene()->AddRoot(*this);
    }
    if (fromScene && toScene && fromScene != toScene) {
        // The whole subtree is listed before any object changes owner. Each parent comes before
        // its children.
        std::vector<GameObject*> moving;
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            moving.push_back(&t->gameObject());
            for (Transform* c : t->children_) stack.push_back(c);
        }
        for (GameObject* o : moving) toScene->Adopt(fromScene->Release(*o));
    }

    if (worldPositionStays) {
        setRotation(worldRotation);
        setPosition(worldPosition);
        const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 gives local 3. Under a parent scale of 0 the
        // world value is used as is, since a division would give a non-finite scale that the
        // setter refuses.
        setLocalScale(glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
    }
    // When the local values are kept, no setter has run, so this is what raises the version for
    // the move.
    Touch();

    // Moving under an inactive parent deactivates, and out from under one activates.
    if (object.scene() && !object.isTemplate() && !object.staged_) {
        // Done last, so code run by the switch finds the new parent, scene and pose in place.
        const bool nowActive = object.activeInHierarchy();
        if (wasActive && !nowActive) Lifecycle::Deactivate(object);
        if (!wasActive && nowActive) Lifecycle::Activate(object);
    }
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw std::out_of_range("child index " + std::to_string(index) + " of " + gameObject().describe() +
                                " (it has " + std::to_string(childCount()) + ")");
    return *children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    // Gives the reference below something lasting to bind to when there is neither parent nor
    // scene; the result is then 0.
    static const std::vector<Transform*> none;
    const std::vector<Transform*>& list =
        parent_ ? parent_->children_ : (gameObject().scene() ? gameObject().scene()->roots() : none);
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    std::size_t start = 0;
    // For "a/b" the first pass looks up "a" and sets start to 2, the second looks up "b" and
    // stops. Among children of equal name the first wins, with no return to try another when a
    // later part is missing.
    while (current && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

std::uint64_t Transform::hierarchyVersion() const {
    std::uint64_t sum = 0;
    // Versions 3 here and 1 on the parent give 4; setting the parent makes it 5. Changes to
    // children don't count.
    for (const Transform* t = this; t; t = t->parent_) sum += t->version_;
    return sum;
}
