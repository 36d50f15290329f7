// The broadphase's pair cache emptied in one pass, and the world's objects all leaving at once.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "PhysicsFixture.h"
#include "platform/physics/backend/World.h"
#include "platform/scenes/SceneObjects.h"

TEST(PairCache, RemoveAllLeavesAnEmptyCacheThatTakesNewPairs) {
    PairCache cache;
    btDbvtBroadphase broadphase(&cache);
    std::vector<btBroadphaseProxy*> proxies;
    for (int i = 0; i < 300; ++i) {
        const btVector3 at(i * 0.5f, 0, 0);
        proxies.push_back(broadphase.createProxy(at - btVector3(0.3f, 0.3f, 0.3f), at + btVector3(0.3f, 0.3f, 0.3f),
                                                 SPHERE_SHAPE_PROXYTYPE, nullptr, 1, 1, nullptr));
    }
    ASSERT_EQ(cache.getNumOverlappingPairs(), 299);
    cache.RemoveAll(nullptr);
    EXPECT_EQ(cache.getNumOverlappingPairs(), 0);
    EXPECT_EQ(cache.findPair(proxies[0], proxies[1]), nullptr);
    // The hash table is empty, not stale: pairs added again are found, and only they.
    cache.addOverlappingPair(proxies[5], proxies[6]);
    cache.addOverlappingPair(proxies[7], proxies[8]);
    EXPECT_EQ(cache.getNumOverlappingPairs(), 2);
    EXPECT_NE(cache.findPair(proxies[5], proxies[6]), nullptr);
    EXPECT_NE(cache.findPair(proxies[8], proxies[7]), nullptr);
    EXPECT_EQ(cache.findPair(proxies[6], proxies[7]), nullptr);
    cache.removeOverlappingPair(proxies[5], proxies[6], nullptr);
    EXPECT_EQ(cache.getNumOverlappingPairs(), 1);
    for (btBroadphaseProxy* p : proxies) broadphase.destroyProxy(p, nullptr);
    EXPECT_EQ(cache.getNumOverlappingPairs(), 0);
}

using ObjectsLeaving = PhysicsTest;

// Every ball of a touching row destroyed in one frame (as a scene unloading): their pairs go in
// one pass, and a new row touches as before.
TEST_F(ObjectsLeaving, AllAtOnceTheirPairsGoAndNewObjectsPairAgain) {
    Physics::setGravity({0, 0, 0});
    std::vector<GameObject*> row;
    for (int i = 0; i < 12; ++i) row.push_back(&Sphere("Ball", {i * 0.9f, 0, 0}));
    Steps(1);
    ASSERT_EQ(Physics::Inspect().touchingPairs, 11u);
    for (GameObject* ball : row) Destroy(ball);
    Steps(2);  // they go at the end of the first
    EXPECT_EQ(Physics::Inspect().touchingPairs, 0u);
    EXPECT_EQ(Physics::Inspect().bodies, 0u);

    for (int i = 0; i < 6; ++i) Sphere("Again", {0, i * 0.9f, 5});
    Steps(1);
    EXPECT_EQ(Physics::Inspect().touchingPairs, 5u);
}
