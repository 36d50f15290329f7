// Two spheres in the broadphase's pair list: their test is made when they come within reach of
// each other, their contact memory when they first touch.
#include "platform/physics/backend/World.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <new>

namespace {
btScalar Radius(const btCollisionObjectWrapper* sphere) {
    return static_cast<const btSphereShape*>(sphere->getCollisionShape())->getRadius();
}

// Bullet's sphere-sphere test, except that a pair gets its contact manifold (about 800 bytes)
// when the spheres first come within reach of each other rather than when their boxes first
// overlap. Balls side by side whose boxes overlap, and that never touch, hold none: a grid or a
// chain of thousands would otherwise hold one for every neighbour.
class SpherePairAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    SpherePairAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                        const btCollisionObjectWrapper* b)
        : btActivatingCollisionAlgorithm(info, a, b), manifold_(info.m_manifold) {}

    ~SpherePairAlgorithm() override {
        if (owned_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                          btManifoldResult* result) override {
        const btScalar ra = Radius(a), rb = Radius(b);
        const btVector3 diff = a->getWorldTransform().getOrigin() - b->getWorldTransform().getOrigin();
        const btScalar length = diff.length();
        const bool within = length <= ra + rb + result->m_closestPointDistanceThreshold;
        if (!manifold_) {
            if (!within) return;
            manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
            owned_ = true;
        }
        result->setPersistentManifold(manifold_);
        if (within) {
            // Negative distance: the depth of the overlap; the point lies on b's surface.
            const btVector3 normalOnB = length > SIMD_EPSILON ? diff / length : btVector3(1, 0, 0);
            result->addContactPoint(normalOnB, b->getWorldTransform().getOrigin() + rb * normalOnB, length - (ra + rb));
        }
        result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ && owned_) manifolds.push_back(manifold_);
    }

private:
    btPersistentManifold* manifold_;  // shared (a compound's) or made on the first touch
    bool owned_ = false;
};

// Whether two spheres are close enough for the pair to need its test: within the distance at
// which a manifold keeps its points, more than the test needs to report a touch.
bool WithinReach(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
    const btScalar reach = Radius(a) + Radius(b) + gContactBreakingThreshold;
    return (a->getWorldTransform().getOrigin() - b->getWorldTransform().getOrigin()).length2() <= reach * reach;
}

struct SpherePairCreate final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        // Nor does the test itself exist before then: a pair without one is asked for it again on
        // the next step, which costs less than keeping and visiting a test for every neighbour.
        if (!info.m_manifold && !WithinReach(a, b)) return nullptr;
        void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SpherePairAlgorithm));
        return new (memory) SpherePairAlgorithm(info, a, b);
    }
};
}  // namespace

void UseSpherePairs(btCollisionDispatcher& dispatcher) {
    static SpherePairCreate create;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &create);
}
