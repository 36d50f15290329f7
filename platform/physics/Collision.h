#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/objects/Object.h"

class Collider;
class GameObject;
class Rigidbody;

/// One point where two colliders touch, seen from the collider that receives the notice.
struct ContactPoint {
    glm::vec3 point{0.0f};    ///< world position
    glm::vec3 normal{0.0f};   ///< unit normal pointing from the other collider toward this one
    float separation = 0.0f;  ///< negative while penetrating
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

/// What OnCollisionEnter receives: the other side of a new contact. Transient: read it during
/// the call; the references in it read as empty once their targets are destroyed.
struct Collision {
    Ref<Collider> collider;            ///< the other collider
    Ref<Rigidbody> rigidbody;          ///< the other collider's body, empty for a static collider
    glm::vec3 relativeVelocity{0.0f};  ///< the other body's velocity minus this one's, just before they met
    std::vector<ContactPoint> contacts;

    /// The other collider's object; throws MissingReferenceError once it has been destroyed.
    GameObject& gameObject() const;
};
