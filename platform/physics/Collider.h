#pragma once
#include "platform/Math.h"
#include "platform/objects/Component.h"

class Rigidbody;
struct ColliderState;

/// A collision shape on a scene object. It belongs to the nearest enabled Rigidbody on its object
/// or its parents (it moves with that body); without one it is static and follows its transform.
/// It joins the physics world when enabled and leaves it when disabled or destroyed.
///
/// A trigger takes part in no collision: it reports OnTriggerEnter / OnTriggerExit when another
/// collider starts or stops overlapping it, to the components of both objects. A collider that is
/// disabled, deactivated or destroyed while it overlaps a trigger leaves without an exit notice
/// on either side (an end-of-level switch-off must not look like balls leaving the chain).
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    /// Centre of the shape in the object's local space.
    glm::vec3 center() const { return center_; }
    void setCenter(const glm::vec3& local);
    /// Friction coefficient (0.6 by default) and bounciness (0..1) of this surface.
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    /// The body this collider moves with, or null for a static collider. Valid until the next
    /// structural change (a body or collider enabled, disabled or destroyed).
    Rigidbody* attachedRigidbody() const;

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;
    /// The shape must be rebuilt before the next step or query.
    void ShapeChanged();

    template <class T>
    static void ReflectCommon(Fields<T>& f);

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    ColliderState* state_ = nullptr;
};

template <class T>
void Collider::ReflectCommon(Fields<T>& f) {
    f.Field("isTrigger", &Collider::isTrigger_)
        .Field("center", &Collider::center_)
        .Field("friction", &Collider::friction_)
        .Field("bounciness", &Collider::bounciness_);
}
