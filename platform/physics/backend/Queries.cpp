// Ray casts against every collider in the world, or against those no dynamic body moves.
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

// A ray as the walks over the broadphase see it, tested against one object at a time: spheres
// exactly, everything else by Bullet's own single-object test.
struct RayWalk : btBroadphaseRayCallback {
    RayWalk(const btVector3& from, const btVector3& to) : from(from), to(to) {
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

    // Reports to `result` where the ray meets `object`, if nearer than its nearest hit so far.
    void Test(btCollisionObject* object, NearestHit& result) const {
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) {
            btCollisionWorld::rayTestSingle(fromPose, toPose, object, shape, object->getWorldTransform(), result);
            return;
        }
        btScalar fraction;
        btVector3 normal;
        const btScalar radius = static_cast<const btSphereShape*>(shape)->getRadius();
        if (RayEntersSphere(from, unit, length, object->getWorldTransform().getOrigin(), radius, fraction, normal) &&
            fraction < result.m_closestHitFraction) {
            btCollisionWorld::LocalRayResult hit(object, nullptr, normal, fraction);
            result.addSingleResult(hit, true);
        }
    }

    btVector3 from, to, unit;
    btScalar length = 0;
    btTransform fromPose, toPose;
};

// Bullet's walk over the broadphase, keeping the nearest hit.
struct NearestWalk final : RayWalk {
    NearestWalk(const btVector3& from, const btVector3& to, NearestHit& result) : RayWalk(from, to), result(result) {}

    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(object->getBroadphaseHandle())) return true;
        Test(object, result);
        return true;
    }

    NearestHit& result;
};

// Visits the leaves of `tree` the ray passes through in the order of Bullet's own ray walk (depth
// first, the second child first), leaving out every node the ray enters only beyond the nearest
// hit so far. Only a strictly nearer hit replaces the one held, and nothing in a node lies nearer
// than where the ray enters it, so the hit is the one the full walk finds, ties included; the
// slack keeps rounding from cutting a node whose surface lies on the nearest hit.
void WalkTree(const btDbvt& tree, NearestWalk& walk, std::vector<const btDbvtNode*>& stack) {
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
void WalkBroadphase(btBroadphaseInterface& broadphase, NearestWalk& walk) {
    // Room kept between rays; a walk holds about one node per level of the tree.
    static std::vector<const btDbvtNode*> stack = [] {
        std::vector<const btDbvtNode*> room;
        room.reserve(256);
        return room;
    }();
    auto& trees = static_cast<btDbvtBroadphase&>(broadphase).m_sets;
    WalkTree(trees[0], walk, stack);
    WalkTree(trees[1], walk, stack);
}

// A walk over the still objects that stops at the first one the ray meets whose collider is
// wanted. Each object is tested on its own, as if it were the only one, so what it finds does
// not depend on the order of the walk.
struct WantedWalk final : RayWalk {
    WantedWalk(const btVector3& from, const btVector3& to, int mask, bool hitTriggers, bool (*wanted)(const Collider&))
        : RayWalk(from, to), mask(mask), hitTriggers(hitTriggers), wanted(wanted) {}

    bool process(const btBroadphaseProxy* proxy) override {
        if (found) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        NearestHit alone(mask, hitTriggers);
        if (!alone.needsCollision(object->getBroadphaseHandle())) return true;
        Test(object, alone);
        found = alone.collider && wanted(*alone.collider->owner);
        return !found;
    }

    int mask;
    bool hitTriggers;
    bool (*wanted)(const Collider&);
    bool found = false;
};

// The checks every ray query makes of its input; false: the ray hits nothing.
bool UsableRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, glm::vec3& unit,
               float& distance) {
    if (!bt::Finite(origin) || !bt::Finite(direction) || std::isnan(maxDistance) || !(maxDistance > 0.0f)) return false;
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !std::isfinite(length)) return false;  // a zero direction hits nothing
    distance = std::min(maxDistance, kLongestRay);
    unit = direction / length;
    return true;
}

bool HitsTriggers(const PhysicsWorld& world, QueryTriggerInteraction triggers) {
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && world.queriesHitTriggers);
}
}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask, QueryTriggerInteraction triggers) {
    glm::vec3 unit;
    float distance;
    if (!UsableRay(origin, direction, maxDistance, unit, distance)) return false;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.PrepareQuery();
    NearestHit result(layerMask, HitsTriggers(world, triggers));
    const btVector3 from = bt::V(origin);
    const btVector3 to = bt::V(origin + unit * distance);
    NearestWalk walk(from, to, result);
    WalkBroadphase(*world.dynamics().getBroadphase(), walk);
    if (!result.collider) return false;
    hit.collider = result.collider->owner;
    hit.rigidbody = result.collider->body ? result.collider->body->owner : nullptr;
    hit.distance = result.m_closestHitFraction * distance;
    hit.point = origin + unit * hit.distance;
    hit.normal = Math::Normalized(bt::V(result.normal));
    return true;
}

bool Physics::StillColliderOnRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                 bool (*wanted)(const Collider&), int layerMask, QueryTriggerInteraction triggers) {
    glm::vec3 unit;
    float distance;
    if (!UsableRay(origin, direction, maxDistance, unit, distance) || !wanted) return false;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.PrepareStillQuery();
    const btVector3 from = bt::V(origin);
    const btVector3 to = bt::V(origin + unit * distance);
    WantedWalk walk(from, to, layerMask, HitsTriggers(world, triggers), wanted);
    world.dynamics().RayTestStill(from, to, walk);
    return walk.found;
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
