// Two spheres whose boxes overlap: the pair's test and contact memory wait for the spheres to
// touch, and what the memory then holds is what Bullet's own sphere test finds.
#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <vector>

#include "platform/physics/backend/World.h"

namespace {
// A collision world of two spheres of radius 0.25, with the engine's sphere pairs or Bullet's.
class TwoSpheres {
public:
    explicit TwoSpheres(bool spherePairs) : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {
        if (spherePairs) UseSpherePairs(dispatcher_);
        for (btCollisionObject& o : spheres_) {
            o.setCollisionShape(&ball_);
            world_.addCollisionObject(&o);
        }
    }
    ~TwoSpheres() {
        for (btCollisionObject& o : spheres_)
            if (o.getWorldArrayIndex() >= 0) world_.removeCollisionObject(&o);
    }

    // Puts the second sphere at `offset` from the first and runs the world's collision step.
    void Place(const btVector3& offset) {
        spheres_[1].setWorldTransform(btTransform(btQuaternion::getIdentity(), offset));
        world_.performDiscreteCollisionDetection();
    }
    int Pairs() { return broadphase_.getOverlappingPairCache()->getNumOverlappingPairs(); }
    int Manifolds() { return dispatcher_.getNumManifolds(); }
    bool PairHasTest() {
        const btBroadphasePairArray& pairs = broadphase_.getOverlappingPairCache()->getOverlappingPairArray();
        return pairs.size() > 0 && pairs[0].m_algorithm != nullptr;
    }
    // The contact points of the pair (none without a manifold).
    std::vector<btManifoldPoint> Points() {
        std::vector<btManifoldPoint> points;
        for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
            for (int p = 0; p < manifold->getNumContacts(); ++p) points.push_back(manifold->getContactPoint(p));
        }
        return points;
    }
    void RemoveSecond() { world_.removeCollisionObject(&spheres_[1]); }

private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
    btSphereShape ball_{0.25f};
    btCollisionObject spheres_[2];
};
}  // namespace

TEST(SpherePairs, ContactMemoryWaitsForTheTouchAndHoldsWhatBulletFinds) {
    TwoSpheres ours(true), bullets(false);
    // Diagonal neighbours 0.07 apart (boxes overlapping), then closing in, touching, overlapping
    // 0.05, and parting again to where they started.
    const std::vector<btVector3> path = {{0.4f, 0.4f, 0},   {0.37f, 0.37f, 0},    {0.3536f, 0.3536f, 0},
                                         {0.32f, 0.32f, 0}, {0.3f, 0.35f, 0.05f}, {0.4f, 0.4f, 0}};
    bool touched = false;
    for (const btVector3& step : path) {
        SCOPED_TRACE(step.x());
        ours.Place(step);
        bullets.Place(step);
        ASSERT_EQ(ours.Pairs(), 1) << "the boxes overlap all along";
        const std::vector<btManifoldPoint> a = ours.Points(), b = bullets.Points();
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_FLOAT_EQ(a[i].getDistance(), b[i].getDistance());
            EXPECT_EQ(a[i].m_normalWorldOnB, b[i].m_normalWorldOnB);
            EXPECT_EQ(a[i].m_positionWorldOnB, b[i].m_positionWorldOnB);
        }
        touched = touched || !a.empty();
        EXPECT_EQ(bullets.Manifolds(), 1);
        EXPECT_EQ(ours.Manifolds(), touched ? 1 : 0) << "a manifold from the first touch on, none before";
        if (!touched && step.length() > 0.5f + gContactBreakingThreshold) {
            EXPECT_FALSE(ours.PairHasTest()) << "nor a pair test while they are out of reach";
        }
    }
    EXPECT_TRUE(touched);
    EXPECT_TRUE(ours.Points().empty()) << "the points go once the spheres part";
    ours.RemoveSecond();
    EXPECT_EQ(ours.Pairs(), 0);
    EXPECT_EQ(ours.Manifolds(), 0) << "the pair's manifold goes with it";
}
