#pragma once
#include <limits>

#include "platform/Math.h"
#include "platform/objects/Object.h"
#include "platform/physics/PhysicsStats.h"

class Collider;
class Digest;
class Rigidbody;
class Transform;

/// Whether a query hits trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// The nearest collider a ray met.
struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  ///< the collider's body, empty for a static collider
    glm::vec3 point{0.0f};     ///< world position of the hit
    glm::vec3 normal{0.0f};    ///< surface normal at the hit, unit length
    float distance = 0.0f;     ///< from the ray's origin, world units
};

/// The physics world: gravity, queries and settings. Stepped by the engine at every fixed step
/// (Time::fixedDeltaTime, one simulation step per fixed step); nothing moves while the time
/// scale is 0 because the engine runs no fixed steps then.
class Physics {
public:
    static constexpr int DefaultLayer = 0;
    /// Objects on this layer are left out by DefaultRaycastLayers.
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int AllLayers = ~0;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);

    /// World gravity, m/s² ((0, -9.81, 0) by default). Non-finite values are refused with an error.
    static glm::vec3 gravity();
    static void setGravity(const glm::vec3& g);
    /// Whether queries hit triggers when they say UseGlobal (true by default).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);

    /// Casts a ray and fills `hit` with the nearest collider within `maxDistance` whose object's
    /// layer is in `layerMask`. Returns false (hit untouched) when nothing is hit, and also for
    /// a zero-length or non-finite direction, a non-finite origin or a distance that is not
    /// positive; an infinite distance reaches 1e6 units. Sees the poses of the last step and
    /// every collider enabled since.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Whether the ray meets, within `maxDistance`, a collider that no dynamic rigidbody
    /// carries (one without a rigidbody, or on a kinematic one) for which `wanted` holds, among
    /// those Raycast would consider with the same `layerMask` and `triggers`. Only colliders of
    /// that kind are looked at, so it costs little where a Raycast would pass many moving
    /// bodies. Whenever Raycast's nearest hit is such a collider and `wanted` holds for it, this
    /// is true: where it is false, that Raycast would not find one. Refuses the same input as
    /// Raycast and sees the same poses. Unlike Raycast, which brings every collider's bounds in
    /// the broadphase up to date first, it leaves the broadphase as the last step left it: asking
    /// it never changes the course of the simulation.
    static bool StillColliderOnRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                   bool (*wanted)(const Collider&), int layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Hands transforms changed since the last step to the world now (queries do it once per
    /// frame and step on their own).
    static void SyncTransforms();

    /// One physics step of `dt` seconds outside the frame loop: transforms in, simulation, poses
    /// out, contacts found. Notices are delivered when `deliverNotices` is set and dropped
    /// otherwise. For benchmarks and tools that measure the physics alone.
    static void Simulate(float dt, bool deliverNotices = false);

    /// Current figures of the world (walks every body).
    static PhysicsStats Inspect();
    /// Adds every rigid body's position, rotation, velocity and angular velocity, as the
    /// simulation holds them, in the order the world keeps them (replay checks).
    static void AddStateTo(Digest& digest);
};
