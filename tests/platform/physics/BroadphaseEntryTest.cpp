// Objects entering the world's broadphase in a batch: a shallow tree, the pairs a step would
// find, found in the objects' order, and no leaf moved again by the first step.
#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/physics/backend/World.h"

namespace {
// A bare world: Bullet's parts and the engine's world class, with spheres as plain objects.
class RawWorld {
public:
    RawWorld() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {}
    ~RawWorld() {
        for (auto& o : objects_)
            if (o->getWorldArrayIndex() >= 0) world_.removeCollisionObject(o.get());
    }

    SweepingWorld& world() { return world_; }
    btDbvtBroadphase& broadphase() { return broadphase_; }

    btCollisionObject& Sphere(const btVector3& at) {
        objects_.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& o = *objects_.back();
        o.setCollisionShape(&ball_);
        o.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o.setUserIndex(int(objects_.size()) - 1);
        return o;
    }
    void Add(btCollisionObject& o, int group = pair_bits::Dynamic) {
        world_.addCollisionObject(&o, group, pair_bits::MaskFor(group));
    }

    /// The pairs in the broadphase, as the objects' numbers (smaller first), in the list's order.
    std::vector<std::pair<int, int>> Pairs() {
        std::vector<std::pair<int, int>> pairs;
        btBroadphasePairArray& list = broadphase_.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < list.size(); ++i) {
            const int a = static_cast<btCollisionObject*>(list[i].m_pProxy0->m_clientObject)->getUserIndex();
            const int b = static_cast<btCollisionObject*>(list[i].m_pProxy1->m_clientObject)->getUserIndex();
            pairs.emplace_back(std::min(a, b), std::max(a, b));
        }
        return pairs;
    }
    int Depth() { return btDbvt::maxdepth(broadphase_.m_sets[btDbvtBroadphase::DYNAMIC_SET].m_root); }

private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    SweepingWorld world_;
    btSphereShape ball_{0.25f};
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

// A grid of balls 0.6 apart: neighbours' boxes (with the contact threshold and the tree's margin)
// overlap, the balls do not touch. Entered one by one, or held and entered together.
void EnterGrid(RawWorld& w, int across, int rows, bool held) {
    if (held) w.world().HoldProxies();
    for (int i = 0; i < across * rows; ++i) w.Add(w.Sphere(btVector3((i % across) * 0.6f, (i / across) * 0.6f, 0)));
    if (held) w.world().CreateHeldProxies();
}
}  // namespace

TEST(BroadphaseEntry, ARowEnteredTogetherMakesAShallowTree) {
    RawWorld one, batch;
    EnterGrid(one, 1024, 1, false);
    EnterGrid(batch, 1024, 1, true);
    // Bullet's tree puts each leaf beside the one nearest it: a row entered in order grows as deep
    // as it is long.
    EXPECT_GT(one.Depth(), 100);
    EXPECT_LE(batch.Depth(), 2 * 10) << "about as shallow as a balanced tree of 1024 leaves";
}

TEST(BroadphaseEntry, ABatchFindsThePairsAStepFindsInTheObjectsOrderAndTheStepMovesNoLeaf) {
    RawWorld one, batch;
    EnterGrid(one, 20, 20, false);
    EnterGrid(batch, 20, 20, true);
    one.world().updateAabbs();  // as a step would, for any pairs not found on entry
    const std::vector<std::pair<int, int>> found = batch.Pairs();
    std::vector<std::pair<int, int>> expected = one.Pairs();
    ASSERT_EQ(expected.size(), std::size_t{2 * 19 * 20 + 2 * 19 * 19}) << "beside, above and diagonal neighbours";
    std::vector<std::pair<int, int>> sorted = found;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    // Each object's pairs with those before it come when it enters, as a step finds them.
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end(), [](auto& x, auto& y) { return x.second < y.second; }));

    const unsigned movedBefore = batch.broadphase().m_updates_done;
    batch.world().updateAabbs();
    EXPECT_EQ(batch.broadphase().m_updates_done, movedBefore) << "the first step found every leaf in place";
    EXPECT_EQ(batch.Pairs(), found);
}

TEST(BroadphaseEntry, AnObjectThatLeavesOrComesBackBeforeItsProxyEntersOnceOrNotAtAll) {
    RawWorld w;
    btCollisionObject& stays = w.Sphere({0, 0, 0});
    btCollisionObject& leaves = w.Sphere({0.3f, 0, 0});
    btCollisionObject& returns = w.Sphere({0.6f, 0, 0});
    w.world().HoldProxies();
    w.Add(stays);
    w.Add(leaves);
    w.Add(returns);
    w.world().removeCollisionObject(&leaves);
    w.world().removeCollisionObject(&returns);
    w.Add(returns, pair_bits::Moving);
    w.world().CreateHeldProxies();

    EXPECT_EQ(w.world().getNumCollisionObjects(), 2);
    EXPECT_EQ(leaves.getBroadphaseHandle(), nullptr);
    ASSERT_NE(stays.getBroadphaseHandle(), nullptr);
    ASSERT_NE(returns.getBroadphaseHandle(), nullptr);
    EXPECT_EQ(returns.getBroadphaseHandle()->m_collisionFilterGroup, pair_bits::Moving) << "its last arrival's";
    EXPECT_EQ(w.broadphase().m_sets[btDbvtBroadphase::DYNAMIC_SET].m_leaves, 2);
    EXPECT_EQ(w.Pairs(), (std::vector<std::pair<int, int>>{{0, 2}}));
}
