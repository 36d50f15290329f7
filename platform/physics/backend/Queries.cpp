// Ray casts against every collider in the world.
#include <cmath>

#include "platform/objects/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/backend/Convert.h"
#include "platform/physics/backend/World.h"

namespace {
constexpr float kLongestRay = 1e6f;  // an "infinite" ray, still finite for Bullet

// Keeps the nearest hit whose collider passes the layer mask and trigger setting.
struct NearestHit final : btCollisionWorld::RayResultCallback {
    NearestHit(int mask, bool hitTriggers) : mask_(mask), hitTriggers_(hitTriggers) {}

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const auto* tag = static_cast<const ObjectTag*>(r.m_collisionObject->getUserPointer());
        if (!tag) return m_closestHitFraction;
        ColliderState* c = nullptr;
        if (tag->collider && (!tag->collider->body || tag->trigger)) {
            c = tag->collider;
        } else if (tag->body && !tag->body->solids.empty()) {
            const auto& solids = tag->body->solids;
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            c = solids.size() == 1 ? solids[0]
                                   : solids[std::size_t(child >= 0 && child < int(solids.size()) ? child : 0)];
        }
        if (!c) return m_closestHitFraction;
        if (tag->trigger && !hitTriggers_) return m_closestHitFraction;
        if (!(mask_ & (1 << (c->owner->gameObject().layer() & 31)))) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    ColliderState* collider = nullptr;
    btVector3 normal{0, 0, 0};

private:
    int mask_;
    bool hitTriggers_;
};
}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask, QueryTriggerInteraction triggers) {
    if (!bt::Finite(origin) || !bt::Finite(direction) || std::isnan(maxDistance) || !(maxDistance > 0.0f)) return false;
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !std::isfinite(length)) return false;  // a zero direction hits nothing
    const float distance = std::min(maxDistance, kLongestRay);
    const glm::vec3 unit = direction / length;

    PhysicsWorld& world = PhysicsWorld::Get();
    world.PrepareQuery();
    const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                             (triggers == QueryTriggerInteraction::UseGlobal && world.queriesHitTriggers);
    NearestHit result(layerMask, hitTriggers);
    const btVector3 from = bt::V(origin);
    const btVector3 to = bt::V(origin + unit * distance);
    world.dynamics().rayTest(from, to, result);
    if (!result.collider) return false;
    hit.collider = result.collider->owner;
    hit.rigidbody = result.collider->body ? result.collider->body->owner : nullptr;
    hit.distance = result.m_closestHitFraction * distance;
    hit.point = origin + unit * hit.distance;
    hit.normal = Math::Normalized(bt::V(result.normal));
    return true;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, maxDistance, ignored, layerMask, triggers);
}
