/*
 * Checks two pools with opposite orders: ObjectPoolMorv stacks the copies of one template and
 * hands out the last one pushed, while ObjectPool keeps a queue per object name and hands out the
 * oldest. Both activate an object on its way out, keep it inactive while it waits, and make a new
 * one when nothing is waiting. The tests compare addresses to tell a reused object from a new one,
 * and in the stacked pool the recorded callbacks show how often an item was really pulled or
 * pushed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/objects/GameObject.h"
#include "platform/scenes/SceneObjects.h"
#include "support/GameHarness.h"
#include "util/ObjectPool.h"
#include "util/ObjectPoolMorv.h"
#include "util/PoolObject.h"

using SO::ObjectPool;
using SO::ObjectPoolButBetter::ObjectPoolMorv;
using SO::ObjectPoolButBetter::PoolObject;

namespace {
// A template made in code: an inactive-free object carrying a PoolObject, kept as a template.
struct PoolFixture : ::testing::Test {
    GameHarness game;
    // Members are initialised in the order of declaration, so the harness exists before the
    // template is created. The template must have a PoolObject, or the pool's constructor throws.
    GameObject& item = []() -> GameObject& {
        GameObject& o = GameObject::Create("Item");
        o.AddComponent<PoolObject>();
        return o;
    }();
    std::vector<std::string> log;
    // Returns a callback that appends an entry such as "pull 42", with the item's instance id. It
    // holds a pointer to the fixture, so it must not be called after the fixture is gone.
    ObjectPoolMorv<PoolObject>::Callback Record(const char* what) {
        return [this, what](PoolObject& o) { log.push_back(std::string(what) + " " + std::to_string(o.instanceId())); };
    }
};
}  // namespace

TEST_F(PoolFixture, StackedItemsComeBackLastInFirstOutAndAnEmptyPoolMakesNew) {
    ObjectPoolMorv<PoolObject> pool(item, 3);
    EXPECT_EQ(pool.PooledCount(), 3);
    PoolObject& a = pool.Pull();
    PoolObject& b = pool.Pull();
    PoolObject& c = pool.Pull();
    EXPECT_EQ(pool.PooledCount(), 0);
    EXPECT_TRUE(a.gameObject().activeSelf() && b.gameObject().activeSelf() && c.gameObject().activeSelf());

    // All three prepared items are out, so this one has to be created on the spot.
    PoolObject& fresh = pool.Pull({1, 2, 3});
    EXPECT_EQ(pool.PooledCount(), 0) << "a new item joins the stack only when it is pushed";
    EXPECT_EQ(fresh.transform().position(), glm::vec3(1, 2, 3));

    pool.Push(a);
    pool.Push(fresh);
    EXPECT_FALSE(a.gameObject().activeSelf()) << "a pushed item waits inactive";
    EXPECT_EQ(&pool.Pull(), &fresh) << "last in, first out";
    EXPECT_EQ(&pool.Pull(), &a);
}

TEST_F(PoolFixture, ReturnPathsStackAnItemOnceAndTellTheCallbacks) {
    ObjectPoolMorv<PoolObject> pool(item, Record("pull"), Record("push"), 1);
    EXPECT_TRUE(log.empty()) << "items made in advance are not pushed";
    PoolObject& a = pool.Pull();
    const std::string id = std::to_string(a.instanceId());
    EXPECT_EQ(log, (std::vector<std::string>{"pull " + id}));

    // ReturnToPool pushes, and the deactivation inside Push runs the disable handler, which
    // returns the item a second time: it is stacked once, and the push callback told once.
    a.ReturnToPool();
    EXPECT_EQ(pool.PooledCount(), 1);
    EXPECT_EQ(log.back(), "push " + id);
    // One pull and one push: the second return caused by the deactivation left no entry.
    EXPECT_EQ(log.size(), 2u);
    pool.Push(a);
    EXPECT_EQ(pool.PooledCount(), 1) << "pushing one item twice stacks it once";

    // Deactivation by anything else (a shredder) returns a pulled item exactly once.
    PoolObject& again = pool.Pull();
    EXPECT_EQ(&again, &a);
    again.gameObject().SetActive(false);
    EXPECT_EQ(pool.PooledCount(), 1);
    // The entries are pull, push, pull, push. The repeated Push above added none, and neither did
    // it stack the item again.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(PoolFixture, ItemsOfAGonePoolReturnNowhereAndDestroyedItemsAreSkipped) {
    PoolObject* orphan = nullptr;
    {
        // The pool starts empty, so Pull creates the item, and the pool ends with this block while
        // the item lives on.
        ObjectPoolMorv<PoolObject> old(item, 0);
        orphan = &old.Pull();
    }
    orphan->gameObject().SetActive(false);  // its return callback finds no pool: nothing happens
    EXPECT_FALSE(orphan->gameObject().activeSelf());

    ObjectPoolMorv<PoolObject> pool(item, 2);
    PoolObject& top = pool.Pull();
    pool.Push(top);
    // Two items are stacked at this point, with the destroyed one on top. The next Pull has to
    // drop it and hand out the one below, which leaves the stack empty.
    Destroy(top.gameObject());
    game.Frames(1);
    PoolObject& next = pool.Pull();
    EXPECT_TRUE(next.gameObject().activeSelf()) << "the destroyed item is passed over";
    EXPECT_EQ(pool.PooledCount(), 0);

    GameObject& bare = GameObject::Create("Bare");
    // The object has no PoolObject, so it is refused as a template when the pool is constructed.
    EXPECT_THROW(ObjectPoolMorv<PoolObject>(bare, 1), std::invalid_argument);
}

TEST(ObjectPool, QueuesPerNameHandOutTheOldestFirst) {
    GameHarness game;
    ObjectPool& pool = GameObject::Create("Pool").AddComponent<ObjectPool>();
    EXPECT_EQ(ObjectPool::Instance.get(), &pool);
    // The first pool keeps the shared Instance; creating another one does not replace it.
    GameObject::Create("Pool 2").AddComponent<ObjectPool>();
    EXPECT_EQ(ObjectPool::Instance.get(), &pool) << "a later pool is not registered";

    GameObject& coin = GameObject::Create("Coin");
    GameObject& gem = GameObject::Create("Gem");
    GameObject& made = pool.GetSceneObject(coin);
    EXPECT_EQ(made.name(), "Coin") << "a new copy files under its template's name";
    EXPECT_NE(&made, &coin);

    GameObject& first = Instantiate(coin);
    // Queues are found by the object's own name, so the copy must be called "Coin" to be handed
    // out for the coin template.
    first.setName("Coin");
    pool.PoolSceneObject(first);  // the first of its name: the queue is created
    pool.PoolSceneObject(made);
    pool.PoolSceneObject(made);
    EXPECT_EQ(pool.PooledCount("Coin"), 2) << "an object queued twice is queued once";
    EXPECT_FALSE(first.activeSelf());

    // Two coins are waiting, but none is waiting under "Gem", so a new object is made and the coin
    // queue stays as it is.
    EXPECT_NE(&pool.GetSceneObject(gem), &first) << "names never mix";
    GameObject& oldest = pool.GetSceneObject(coin);
    EXPECT_EQ(&oldest, &first) << "first in, first out";
    EXPECT_TRUE(oldest.activeSelf());
    // `made` was queued after `first`, so it comes second, and its repeated queuing left no extra
    // entry behind.
    EXPECT_EQ(&pool.GetSceneObject(coin), &made);
    EXPECT_EQ(pool.PooledCount("Coin"), 0);
}
