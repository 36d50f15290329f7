// Ray casts against every collider in the world.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cmath>
#include <vector>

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

    // Objects that are a collider's own (static colliders, triggers) are judged before their
    // shape is tested; a body's parts only once the test says which part was hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
        if (!tag) return false;
        const ColliderState* c = tag->collider;
        if (!c || (c->body && !tag->trigger)) return true;
        if (tag->trigger && !hitTriggers_) return false;
        return (mask_ & (1 << (c->owner->gameObject().layer() & 31))) != 0;
    }

    ColliderState* collider = nullptr;
    btVector3 normal{0, 0, 0};

private:
    int mask_;
    bool hitTriggers_;
};

// Where a ray first enters a sphere, as a share of the ray: solved exactly instead of by Bullet's
// iterative convex cast, which was most of a ball's ground check. Like that cast, a ray that
// starts inside the sphere does not hit it.
bool RayEntersSphere(const btVector3& from, const btVector3& unit, btScalar length, const btVector3& centre,
                     btScalar radius, btScalar& fraction, btVector3& normal) {
    const btVector3 m = from - centre;
    const btScalar r2 = radius * radius;
    if (m.length2() <= r2) return false;
    const btScalar along = -m.dot(unit);  // distance to the point nearest the centre
    if (along <= 0) return false;
    const btScalar miss2 = (m + unit * along).length2();  // squared distance of that point
    if (miss2 > r2) return false;
    const btScalar distance = along - btSqrt(r2 - miss2);
    if (distance > length) return false;
    fraction = distance / length;
    normal = (m + unit * distance) / radius;
    return true;
}

// Bullet's ray walk over the broadphase, with spheres tested exactly and everything else by
// Bullet's own single-object test.
struct RayWalk final : btBroadphaseRayCallback {
    RayWalk(const btVector3& from, const btVector3& to, NearestHit& result) : from(from), to(to), result(result) {
        fromPose.setIdentity();
        fromPose.setOrigin(from);
        toPose.setIdentity();
        toPose.setOrigin(to);
        const btVector3 d = to - from;
        length = d.length();
        unit = d / length;
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = unit[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / unit[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) {
            btCollisionWorld::rayTestSingle(fromPose, toPose, object, shape, object->getWorldTransform(), result);
            return true;
        }
        btScalar fraction;
        btVector3 normal;
        const btScalar radius = static_cast<const btSphereShape*>(shape)->getRadius();
        if (RayEntersSphere(from, unit, length, object->getWorldTransform().getOrigin(), radius, fraction, normal) &&
            fraction < result.m_closestHitFraction) {
            btCollisionWorld::LocalRayResult hit(object, nullptr, normal, fraction);
            result.addSingleResult(hit, true);
        }
        return true;
    }

    btVector3 from, to, unit;
    btScalar length = 0;
    btTransform fromPose, toPose;
    NearestHit& result;
};

// Visits the leaves of `tree` the ray passes through in the order of Bullet's own ray walk (depth
// first, the second child first), leaving out every node the ray enters only beyond the nearest
// hit so far. Only a strictly nearer hit replaces the one held, and nothing in a node lies nearer
// than where the ray enters it, so the hit is the one the full walk finds, ties included; the
// slack keeps rounding from cutting a node whose surface lies on the nearest hit.
void WalkTree(const btDbvt& tree, RayWalk& walk, std::vector<const btDbvtNode*>& stack) {
    if (!tree.m_root) return;
    const btScalar slack = btScalar(1e-4) * (walk.length + 1);
    stack.clear();
    stack.push_back(tree.m_root);
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
        const btScalar reach = std::min(walk.length, walk.result.m_closestHitFraction * walk.length + slack);
        btScalar entry = 1;
        if (!btRayAabb2(walk.from, walk.m_rayDirectionInverse, walk.m_signs, bounds, entry, 0, reach)) continue;
        if (node->isinternal()) {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
        } else {
            walk.process(static_cast<const btBroadphaseProxy*>(node->data));
        }
    }
}

// The ray against the world's broadphase: its moving objects, then its resting ones, as Bullet
// walks them.
void WalkBroadphase(btBroadphaseInterface& broadphase, RayWalk& walk) {
    static std::vector<const btDbvtNode*> stack;  // room kept between rays
    auto& trees = static_cast<btDbvtBroadphase&>(broadphase).m_sets;
    WalkTree(trees[0], walk, stack);
    WalkTree(trees[1], walk, stack);
}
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
    RayWalk walk(from, to, result);
    WalkBroadphase(*world.dynamics().getBroadphase(), walk);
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
