/*
 * Makes, empties, rebuilds and reports on the one Bullet world, and supplies the hooks Bullet
 * calls while it steps. The first Get runs the constructor, which assembles the Bullet parts
 * through Build; Reset runs Clear and then Build again. During a step the pair filter drops pairs
 * early, the dispatcher finds room for manifolds and algorithms, and the material callback sets
 * friction and bounce on contacts. Removed bodies, colliders and joints leave null holes in the
 * lists until SweepRegistries closes them, so code here either sweeps first or checks for null.
 */
#include "platform/physics/backend/World.h"

#include "platform/physics/backend/BulletHeap.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/Log.h"
#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/backend/Convert.h"

namespace {
const btVector3 kDefaultGravity(0.0f, -9.81f, 0.0f);

// Bullet multiplies the two surfaces' friction and bounce; the engine averages them, so a
// bouncy peg still bounces a ball that has no bounce of its own.
bool AverageMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    const btCollisionObject* a = w0->getCollisionObject();
    const btCollisionObject* b = w1->getCollisionObject();
    cp.m_combinedFriction = (a->getFriction() + b->getFriction()) * 0.5f;
    // A peg with bounce 0.8 and a ball with 0 give (0.8 + 0) * 0.5 = 0.4, where a product would
    // give 0.
    cp.m_combinedRestitution = (a->getRestitution() + b->getRestitution()) * 0.5f;
    return true;
}

// The cast is unchecked, so a user pointer in this world has to be an ObjectTag or null.
const ObjectTag* TagOf(const btCollisionObject* o) { return static_cast<const ObjectTag*>(o->getUserPointer()); }

// Which pairs are worth a narrow-phase test: what the categories allow (see pair_bits), never
// parts of one body.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides must accept each other. With masks from MaskFor, two static colliders that
        // never moved fail here: Still is not among the Dynamic, MovingTrigger and Query bits of
        // its own mask.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        // Only a pair with a body-following trigger can join two parts of one body, so other pairs
        // pass without their tags being read.
        if (!((p0->m_collisionFilterGroup | p1->m_collisionFilterGroup) & pair_bits::OnBody)) return true;
        const ObjectTag* a = TagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const ObjectTag* b = TagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        // The null test on the body matters: two objects that belong to no body would otherwise
        // compare equal and be dropped as parts of one.
        return !a || !b || !a->body || a->body != b->body;
    }
};

}  // namespace

// The base class has just taken these pools from the configuration. They are remembered because
// its own pointers get switched to other pools later.
PooledDispatcher::PooledDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    manifolds_.bullet = m_persistentManifoldPoolAllocator;
    algorithms_.bullet = m_collisionAlgorithmPoolAllocator;
}

// The extra pools are members and die before the base destructor runs, so the base must not be
// left pointing at one of them.
PooledDispatcher::~PooledDispatcher() {
    m_persistentManifoldPoolAllocator = manifolds_.bullet;
    m_collisionAlgorithmPoolAllocator = algorithms_.bullet;
}

// Stays with the current pool until it is full, then tries the configuration's, then the added
// ones in order. A new pool is made only when all are full, so the result always has a free
// element.
btPoolAllocator* PooledDispatcher::Pools::WithRoom(btPoolAllocator* current) {
    if (current->getFreeCount() > 0) return current;
    if (bullet->getFreeCount() > 0) return bullet;
    for (const auto& pool : more)
        if (pool->getFreeCount() > 0) return pool.get();
    more.push_back(std::make_unique<btPoolAllocator>(bullet->getElementSize(), bullet->getMaxCount()));
    return more.back().get();
}

btPoolAllocator* PooledDispatcher::Pools::Holding(void* ptr) {
    if (bullet->validPtr(ptr)) return bullet;
    for (const auto& pool : more)
        if (pool->validPtr(ptr)) return pool.get();
    return bullet;  // not from a pool: Bullet frees it on its own
}

btPersistentManifold* PooledDispatcher::getNewManifold(const btCollisionObject* a, const btCollisionObject* b) {
    m_persistentManifoldPoolAllocator = manifolds_.WithRoom(m_persistentManifoldPoolAllocator);
    return btCollisionDispatcher::getNewManifold(a, b);
}

// Bullet returns a manifold to its current pool only if that pool owns the address, and otherwise
// frees it as a heap block. The owning pool therefore stands in for the call, and the one in use
// for allocation is put back afterwards.
void PooledDispatcher::releaseManifold(btPersistentManifold* manifold) {
    btPoolAllocator* current = m_persistentManifoldPoolAllocator;
    m_persistentManifoldPoolAllocator = manifolds_.Holding(manifold);
    btCollisionDispatcher::releaseManifold(manifold);
    m_persistentManifoldPoolAllocator = current;
}

void* PooledDispatcher::allocateCollisionAlgorithm(int size) {
    // Pool elements have one fixed size, so a larger request must not reach a pool. When it is
    // freed, Holding finds no owner and Bullet releases it to the heap.
    if (size > algorithms_.bullet->getElementSize()) return btAlignedAlloc(size, 16);  // freed as Bullet's own
    m_collisionAlgorithmPoolAllocator = algorithms_.WithRoom(m_collisionAlgorithmPoolAllocator);
    return btCollisionDispatcher::allocateCollisionAlgorithm(size);
}

void PooledDispatcher::freeCollisionAlgorithm(void* ptr) {
    btPoolAllocator* current = m_collisionAlgorithmPoolAllocator;
    m_collisionAlgorithmPoolAllocator = algorithms_.Holding(ptr);
    btCollisionDispatcher::freeCollisionAlgorithm(ptr);
    m_collisionAlgorithmPoolAllocator = current;
}

void PairCache::RemoveAll(btDispatcher* dispatcher) {
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair& pair = pairs[i];
        if (m_ghostPairCallback) m_ghostPairCallback->removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
        cleanOverlappingPair(pair, dispatcher);
    }
    pairs.resize(0);
    // The tables keep their size, but every bucket and link must be nulled, or a later lookup
    // would follow an index into the emptied pair array.
    for (int i = 0; i < m_hashTable.size(); ++i) m_hashTable[i] = BT_NULL_PAIR;
    for (int i = 0; i < m_next.size(); ++i) m_next[i] = BT_NULL_PAIR;
}

namespace {
PhysicsWorld* theWorld = nullptr;  // made on first use
}

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components that outlive static destruction can still leave the world.
    if (!theWorld) {
        theWorld = new PhysicsWorld();
        Engine::AddModule(*theWorld);
    }
    return *theWorld;
}

PhysicsWorld* PhysicsWorld::Existing() { return theWorld; }

PhysicsWorld::PhysicsWorld() {
    // Comes before the fixed body and Build, so it is in place before this constructor makes any
    // Bullet object.
    bullet_heap::Install();
    // Like Bullet's shared fixed body (mass 0, no shape), but one whose lists are kept by place.
    fixedBody_ = std::make_unique<JointedBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, nullptr));
    fixedBody_->setMassProps(0, btVector3(0, 0, 0));
    Build();
    ReserveRoom();
}

// Called once, not on each Build: the reservations are a starting size that the vectors can
// outgrow, and clearing a vector keeps its capacity.
void PhysicsWorld::ReserveRoom() {
    // A frame's worth of pieces going and notices coming; a scene's teardown may take more.
    constexpr std::size_t kRoom = 256;
    retiredShapes_.reserve(kRoom);
    retiredMeshes_.reserve(kRoom);
    retiredData_.reserve(kRoom);
    goneColliders_.reserve(kRoom);
    leaving_.reserve(kRoom);
    leavingBodies_.reserve(kRoom);
    leavingProxies_.reserve(kRoom);
    breakingJoints_.reserve(64);
    markingColliders_.reserve(64);
    notices_.reserve(kRoom);
    spareNotices_.reserve(kRoom);
    noticeContacts_.reserve(kRoom);
    spareContacts_.reserve(kRoom);
    spareReceivers_.reserve(64);
    spareCollision_.contacts.reserve(64);
}

void PhysicsWorld::Build() {
    // Torn down in the reverse order of building: the world refers to all the others.
    dynamics_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    // The dispatcher works from pools the configuration owns, so the old configuration can go only
    // now that the dispatcher is gone.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<PooledDispatcher>(config_.get());
    UseSpherePairs(*dispatcher_);
    // The broadphase does not own a pair cache handed to it, so the old cache is freed here, after
    // the broadphase that used it.
    pairs_ = std::make_unique<PairCache>();
    broadphase_ = std::make_unique<btDbvtBroadphase>(pairs_.get());
    filter_ = std::make_unique<PairFilter>();
    pairs_->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<DepenetrationCappedSolver>();
    dynamics_ = std::make_unique<SweepingWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    ConfigureSolver(dynamics_->getSolverInfo());
    dynamics_->setGravity(kDefaultGravity);
    dispatcher_->setNearCallback(TriggerAwareNearCallback);
    // This is a Bullet global, not a setting of this world. Bullet calls it only for contacts
    // where at least one object has the custom material callback flag.
    gContactAddedCallback = AverageMaterials;
}

btTransform PhysicsWorld::ObjectPose(const GameObject& object) {
    const Transform& t = object.transform();
    return bt::T(t.position(), t.rotation());
}

// The centre is given in the collider's own space. Scale is not part of the pose; PullTransforms
// marks the collider for rebuilding when its scale differs from the built one.
btTransform PhysicsWorld::ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return bt::T(t.TransformPoint(c.center()), t.rotation());
}

void PhysicsWorld::FixedStep(float dt) { Simulate(dt); }

void PhysicsWorld::DeliverNotices() { Deliver(); }

void PhysicsWorld::Clear() {
    // Closes the null holes first, since the loops below dereference every entry.
    SweepRegistries();
    RemoveLeaving();
    // Joints go before the bodies they hold. Each owner's state_ is nulled because the component
    // may live on after its state is freed.
    for (auto& j : joints_) {
        DestroyJoint(*j);
        j->owner->state_ = nullptr;
    }
    joints_.clear();
    for (auto& c : colliders_) {
        RemoveObject(*c);
        c->owner->state_ = nullptr;
    }
    for (auto& b : bodies_) {
        RemoveBodyFromWorld(*b);
        b->owner->state_ = nullptr;
    }
    // States are freed only after both loops, as bodies and colliders point at each other.
    colliders_.clear();
    bodies_.clear();
    goneColliders_.clear();
    waitingJoints_.clear();
    retiredShapes_.clear();
    retiredMeshes_.clear();
    retiredData_.clear();
    // The touch tables and lists hold raw pointers to the collider states just freed, so they are
    // emptied before anything can read them.
    triggerPairs_.Clear();
    collisionPairs_.Clear();
    triggerList_.clear();
    collisionList_.clear();
    notices_.clear();
    noticeContacts_.clear();
    structureDirty_ = jointsDirty_ = false;
}

void PhysicsWorld::Reset() {
    // Everything has to leave the old Bullet world before Build destroys it.
    Clear();
    // A fresh Bullet world: the old one keeps counters, proxy ids and the broadphase tree's
    // history, which order the contact pairs, so the next run would not repeat this one.
    Build();
    totals_ = PhysicsStats{};
    queriesHitTriggers = true;
    // The step count restarts at 0, so an old stamp from this frame at step 0 would match and the
    // first query would skip its preparation.
    anyQueryStamp_ = stillQueryStamp_ = QueryStamp{};
}

// Works on a copy of the totals and leaves the holes in the lists alone, hence the null checks.
PhysicsStats PhysicsWorld::Inspect() const {
    PhysicsStats stats = totals_;
    stats.sweptMoves = dynamics_->sweeps;
    stats.sweptStops = dynamics_->stops;
    stats.colliders =
        std::size_t(std::count_if(colliders_.begin(), colliders_.end(), [](const auto& c) { return c != nullptr; }));
    stats.touchingPairs = collisionList_.size();
    stats.triggerPairs = triggerList_.size();
    // A joint still waiting for a body has no constraint and is not counted.
    for (const auto& j : joints_)
        if (j && j->constraint) ++stats.joints;
    for (const auto& b : bodies_) {
        if (!b) continue;
        ++stats.bodies;
        if (b->owner->isKinematic_) continue;
        ++stats.dynamicBodies;
        const btRigidBody& body = *b->body;
        if (!bt::Finite(body.getWorldTransform()) || !bt::Finite(body.getLinearVelocity()) ||
            !bt::Finite(body.getAngularVelocity())) {
            // The body stays in the counts above but is kept out of the maxima, where an infinite
            // speed would hide all the others.
            ++stats.nonFiniteBodies;
            continue;
        }
        stats.maxSpeed = std::max(stats.maxSpeed, body.getLinearVelocity().length());
        stats.maxAngularSpeed = std::max(stats.maxAngularSpeed, body.getAngularVelocity().length());
    }
    return stats;
}
