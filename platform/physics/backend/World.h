#pragma once
#ifndef BALLCHAIN_ENGINE_INTERNALS
#error \
    "platform/physics/backend/World.h is internal to the engine: only platform/ code, its tests and benchmarks may include it; game code uses the public headers of platform/physics/"
#endif
// Engine-internal: the Bullet world behind Rigidbody, the colliders, ConfigurableJoint and
// Physics. Only platform/physics/backend*.cpp include this.
#include <LinearMath/btPoolAllocator.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/loop/Engine.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsStats.h"
#include "platform/physics/backend/TouchTable.h"

class Collider;
class Component;
class ConfigurableJoint;
class Digest;
class GameObject;
class Rigidbody;
struct BodyState;
struct ColliderState;
struct JointState;

/// What a Bullet collision object stands for (its user pointer).
struct ObjectTag {
    BodyState* body = nullptr;          // the body it belongs to or follows
    ColliderState* collider = nullptr;  // its collider when the object is a collider's own
    bool trigger = false;
};

/// The broadphase categories of the world's objects (Bullet's group and mask bits), fixed when an
/// object enters the world, say which pairs are worth a narrow-phase test: a trigger against
/// anything that can move, solids only when one of them is dynamic. Only parts of one body,
/// which never meet, need a look at the objects themselves.
namespace pair_bits {
constexpr int Query = btBroadphaseProxy::DefaultFilter;  // what ray tests look for
constexpr int Dynamic = 1 << 6;                          // a dynamic body
constexpr int Moving = 1 << 7;                           // a kinematic body, a static collider once moved
constexpr int Still = 1 << 8;                            // a static collider never moved
constexpr int MovingTrigger = 1 << 9;                    // a trigger on a body, or moved
constexpr int StillTrigger = 1 << 10;
constexpr int OnBody = 1 << 11;  // marks a trigger that follows a body
constexpr int All = Dynamic | Moving | Still | MovingTrigger | StillTrigger;
/// The categories an object of `group` pairs with.
constexpr int MaskFor(int group) {
    int mask = 0;
    if (group & (Dynamic | MovingTrigger)) mask = All;
    if (group & Moving) mask = Dynamic | MovingTrigger | StillTrigger;
    if (group & Still) mask = Dynamic | MovingTrigger;
    if (group & StillTrigger) mask = Dynamic | Moving | MovingTrigger;
    return mask ? mask | Query : 0;
}
}  // namespace pair_bits

/// A kinematic body's target pose, read by Bullet at every step.
struct TargetMotion final : btMotionState {
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& out) const override { out = target; }
    void setWorldTransform(const btTransform&) override {}  // poses are written back by the world
};

struct ColliderState {
    Collider* owner = nullptr;
    std::unique_ptr<btCollisionShape> shape;            // null: nothing to collide with
    std::unique_ptr<btStridingMeshInterface> meshData;  // triangle data behind a mesh shape
    std::shared_ptr<const void> keepAlive;              // the mesh arrays meshData points into
    std::unique_ptr<btCollisionObject> object;          // own object: static colliders, triggers
    ObjectTag tag;
    BodyState* body = nullptr;                       // body it is part of (solid) or follows (trigger)
    btTransform local = btTransform::getIdentity();  // pose relative to the body's frame
    glm::vec3 builtScale{1.0f};
    std::uint64_t seenVersion = ~0ull;
    std::size_t slot = 0;  // place in the world's list of colliders
    bool moved = false;    // a static collider that was moved by its transform at least once
    bool dirty = true;
    bool inWorld = false;
    bool gone = false;  // its component went; kept until no list of touches names it
};

class DriveConstraint;

/// A body that keeps, beside Bullet's list of the objects it does not collide with (the bodies
/// its joints connect it to), the joint behind each entry, so that a joint comes and goes in
/// constant time. Bullet's own bookkeeping searches the lists, and the fixed body behind every
/// world-anchored joint (or a chain's holder) is named by all of them: a scene of N jointed
/// balls cost N² to load and to unload.
class JointedBody final : public btRigidBody {
public:
    using btRigidBody::btRigidBody;
    /// No collisions with `other` while `joint` holds; returns the entry's place.
    int Ignore(const btCollisionObject& other, DriveConstraint& joint);
    /// Ends the entry at `slot`; the last entry takes its place and its joint is told.
    void Unignore(int slot);

private:
    std::vector<DriveConstraint*> ignoredFor_;  // the joint behind each ignored object, in order
};

struct BodyState {
    Rigidbody* owner = nullptr;
    bool kinematic = false;  // as built: the owner's isKinematic at the last build
    TargetMotion motion;
    std::unique_ptr<JointedBody> body;
    std::unique_ptr<btCompoundShape> compound;
    ObjectTag tag;
    std::vector<ColliderState*> solids;              // colliders forming its shape
    std::vector<ColliderState*> triggers;            // trigger colliders moving with it
    std::vector<JointState*> joints;                 // built joints that hold it, in no order
    std::size_t slot = 0;                            // place in the world's list of bodies
    btTransform frame = btTransform::getIdentity();  // body frame relative to its object
    glm::vec3 autoCenter{0.0f};
    btVector3 autoInertia{1, 1, 1};
    btTransform lastGood = btTransform::getIdentity();
    btVector3 velocityBeforeStep{0, 0, 0};  // for the relative velocity of new contacts
    std::uint64_t seenVersion = ~0ull;
    bool dirty = true;
    bool built = false;
    bool inWorld = false;
    glm::vec3 movePosition{0.0f};
    glm::quat moveRotation{1, 0, 0, 0};
    bool hasMovePosition = false, hasMoveRotation = false;
};

/// Has two spheres' pairs make their test when the spheres come within reach and their contact
/// manifold when they first touch, not both when their boxes first overlap (Bullet's sphere test
/// otherwise).
void UseSpherePairs(btCollisionDispatcher& dispatcher);

/// Bullet's dispatcher with pools that grow. Past the configuration's pools (4 096 manifolds and
/// as many pair algorithms) Bullet allocates each one on its own: a scene of 10 000 balls has about
/// 40 000 pairs, each made and freed through the heap. Here a full pool gets another of the same
/// size beside it, and whichever pool has room (or holds what goes) stands in for Bullet's own
/// while Bullet's code runs, so the manifolds and their order are Bullet's. The extra pools stay
/// until the world is rebuilt, for the next scene.
class PooledDispatcher final : public btCollisionDispatcher {
public:
    explicit PooledDispatcher(btCollisionConfiguration* config);
    ~PooledDispatcher() override;
    btPersistentManifold* getNewManifold(const btCollisionObject* a, const btCollisionObject* b) override;
    void releaseManifold(btPersistentManifold* manifold) override;
    void* allocateCollisionAlgorithm(int size) override;
    void freeCollisionAlgorithm(void* ptr) override;

private:
    struct Pools {
        btPoolAllocator* bullet = nullptr;                   // the configuration's
        std::vector<std::unique_ptr<btPoolAllocator>> more;  // added as they filled, in order
        btPoolAllocator* WithRoom(btPoolAllocator* current);
        btPoolAllocator* Holding(void* ptr);
    };
    Pools manifolds_, algorithms_;
};

/// How fast the solver moves overlapping bodies apart (m/s). Contacts correct penetration by
/// split impulse, which moves the bodies without giving them momentum, and never faster than
/// this: a body that appears inside another settles out of it instead of being thrown.
inline constexpr float kMaxDepenetrationSpeed = 1.0f;
/// How fast a joint pulls a body back onto a locked or limited linear axis (m/s): a body made
/// away from its joint's anchor moves there instead of being shot there with the momentum.
inline constexpr float kMaxJointCorrectionSpeed = 2.0f;

/// Bullet's sequential-impulse solver with the depenetration cap above.
class DepenetrationCappedSolver final : public btSequentialImpulseConstraintSolver {
protected:
    void convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) override;
};
/// The solver settings of the world: every penetration is undone by split impulse.
void ConfigureSolver(btContactSolverInfo& info);

/// A joint that caps its linear drive forces at the drive's maximum force, and the speed at
/// which it corrects a linear axis (kMaxJointCorrectionSpeed).
class DriveConstraint final : public btGeneric6DofSpring2Constraint {
public:
    using btGeneric6DofSpring2Constraint::btGeneric6DofSpring2Constraint;
    void getInfo2(btConstraintInfo2* info) override;
    btScalar maxForce[3] = {0, 0, 0};  // 0: no cap
    int worldSlot = -1;                // place in the world's constraint list
    int ignoreSlot[2] = {-1, -1};      // places in the ignore lists of bodies A and B
};

struct JointState {
    ConfigurableJoint* owner = nullptr;
    std::unique_ptr<DriveConstraint> constraint;
    btJointFeedback feedback;
    BodyState* a = nullptr;
    BodyState* b = nullptr;
    std::size_t slot = 0;                  // place in the world's list of joints
    std::size_t slotInA = 0, slotInB = 0;  // places in the joint lists of a and b
    bool dirty = true;
    bool waiting = false;  // not built for want of a body; tried again when a body comes
};

/// One notice waiting for delivery after the step.
struct Notice {
    enum Kind { TriggerEnter, TriggerExit, CollisionEnter, JointBreak } kind;
    Ref<GameObject> target;
    Ref<Collider> other;
    Collision collision;  // its contacts wait in the world's list of notice contacts
    float force = 0.0f;
    Ref<ConfigurableJoint> joint;
    std::uint32_t firstContact = 0, contactCount = 0;
};

/// Bullet's world with its own continuous collision: a dynamic body that no joint holds, whose
/// step would carry it further than its ccd motion threshold, is swept as a sphere of its ccd
/// swept-sphere radius against the static and kinematic solids it does not touch yet, and stops
/// where it first meets one, keeping its velocity. Without it a fast ball passes into (and
/// through) a thin peg in one step.
class SweepingWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    long sweeps = 0;  // steps of a body that were swept, since reset
    long stops = 0;   // of those, the ones that stopped at a solid

    /// Bullet's, with the places of the constraint and of its ignore entries kept (every
    /// constraint in this world is a DriveConstraint between JointedBodies), so that removal
    /// takes the same entries out as Bullet's search would, in the same order, without searching.
    void addConstraint(btTypedConstraint* constraint, bool disableCollisionsBetweenLinkedBodies) override;
    void removeConstraint(btTypedConstraint* constraint) override;

    /// Bullet's, with two changes: the object enters the broadphase with the bounds its first
    /// step gives it (so that step does not move its leaf again), and while proxies are held it
    /// waits for CreateHeldProxies. Notes when an object that no dynamic body moves comes or goes.
    void addCollisionObject(btCollisionObject* object, int group = btBroadphaseProxy::DefaultFilter,
                            int mask = btBroadphaseProxy::AllFilter) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    /// From here to CreateHeldProxies the objects that enter the world wait for their place in
    /// the broadphase. Bullet's tree grows a leaf at a time, each going down to the leaf nearest
    /// it: objects entered in a row (a grid of balls, a chain) build it as deep as the row is
    /// long, and every later entry, update and query walks that depth.
    void HoldProxies() { holdingProxies_ = true; }
    /// Enters the held objects still in the world: their leaves spread over the batch
    /// (bit-reversed order of arrival), which keeps the tree about as shallow as a balanced one,
    /// then their pairs in arrival order. Their places in the world's list of objects stay in
    /// arrival order.
    void CreateHeldProxies();
    /// Marks the still objects' tree for rebuilding if `object` may be one of them; for
    /// removals that go past the overrides above.
    void NoteComingOrGoing(const btCollisionObject& object);

    /// Walks the objects that no dynamic body moves (static colliders, kinematic bodies,
    /// triggers that follow no dynamic body) whose bounds the segment from..to meets, in a tree
    /// of their own: a ray that only cares for those passes no ball. The bounds are worked out
    /// from the objects' poses at the last RefreshStillBounds; the broadphase is not asked.
    void RayTestStill(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback);
    /// Brings the tree's bounds to where its objects are now; nothing until the first
    /// RayTestStill.
    void RefreshStillBounds();

protected:
    void createPredictiveContacts(btScalar dt) override;
    void integrateTransforms(btScalar dt) override;

private:
    /// Whether the object is one RayTestStill looks at.
    static bool IsStill(const btCollisionObject& object);
    /// Could the object be one RayTestStill looks at (for objects on their way out).
    static bool MayBeStill(const btCollisionObject& object);
    void RebuildStill();
    void CreateProxy(btCollisionObject& object, int group, int mask);

    struct HeldProxy {
        btCollisionObject* object;
        int group, mask;
    };
    std::vector<HeldProxy> heldProxies_;
    // CreateHeldProxies' working lists, kept so that a batch allocates nothing once they have grown.
    std::vector<std::size_t> heldOrder_;
    std::vector<int> rankById_;
    bool holdingProxies_ = false;

    btManifoldArray manifolds_;  // room kept between sweeps
    btDbvt still_;               // leaves: the still objects, with their bounds as of the last refresh
    std::vector<btDbvtNode*> stillLeaves_;
    btAlignedObjectArray<const btDbvtNode*> stillStack_;
    bool stillUsed_ = false;  // kept up to date once asked for
    bool stillStale_ = true;  // objects came or went since the tree was built
};

/// A fast body is swept when a step carries it further than this share of its inner radius;
/// the swept sphere is this share of it (a little inside the body, so that a surface it rests
/// on does not stop it).
inline constexpr float kSweepThresholdShare = 1.0f;
inline constexpr float kSweptSphereShare = 0.9f;
/// The radius of a sphere about the body's centre that lies inside its solids (0: none).
btScalar InnerRadius(const BodyState& s);

/// The bounds a physics step gives `object` where it is (its interpolated pose aside): its
/// shape's box widened by the contact threshold, and by `extra` more on every side.
btDbvtVolume StepBounds(const btCollisionObject& object, btScalar extra = 0);

/// Bullet's hashed pair cache, which takes pairs out one at a time (two lookups in its hash table
/// each), and can also drop them all in one pass.
class PairCache final : public btHashedOverlappingPairCache {
public:
    /// Cleans every pair (its collision algorithm and contacts go) and empties the cache.
    void RemoveAll(btDispatcher* dispatcher);
};

/// Bullet's near-phase step with one change: trigger overlaps are recorded for the trigger
/// notices and then taken out of the contact manifolds, so the solver never pushes on them.
void TriggerAwareNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

class PhysicsWorld final : public EngineModule {
public:
    /// The one world; registers itself with the engine on first use.
    static PhysicsWorld& Get();
    /// The world if something has used it, else null, for readers that must leave the run as
    /// it is: a world made earlier than the run would make it steps (and its broadphase ages)
    /// through frames that the run otherwise plays without one.
    static PhysicsWorld* Existing();

    SweepingWorld& dynamics() { return *dynamics_; }

    BodyState& AddBody(Rigidbody& owner);
    void RemoveBody(Rigidbody& owner, bool objectGoing = false);
    ColliderState& AddCollider(Collider& owner);
    void RemoveCollider(Collider& owner);
    JointState& AddJoint(ConfigurableJoint& owner);
    void RemoveJoint(ConfigurableJoint& owner);

    void MarkBody(BodyState& s);
    void MarkCollider(ColliderState& s);
    void MarkJoint(JointState& s) {
        s.dirty = true;
        jointsDirty_ = true;
    }
    /// Marks every collider on `object` and its descendants for re-attachment.
    void MarkHierarchy(GameObject& object);
    /// Hands the body's drag to Bullet (no rebuild).
    void UpdateDamping(BodyState& s);
    /// Hands joint drive `axis` (0..2) or the target to Bullet (no rebuild).
    void ApplyDrive(JointState& s, int axis);

    /// Builds what was added or changed since the last call.
    void Flush();
    /// Which objects a pull brings up to date.
    enum class PullScope { Everything, StillObjects };
    /// Transforms changed from outside → Bullet (StillObjects: only the objects that no dynamic
    /// body moves, all a still query looks at).
    void PullTransforms(PullScope scope = PullScope::Everything);
    /// Flush and pull at most once per frame and step, and bring the broadphase's bounds up to
    /// date (for queries that may meet any collider).
    void PrepareQuery();
    /// Flush and pull at most once per frame and step, for queries that meet only the objects
    /// no dynamic body moves: the broadphase is left as the last step left it, so that such a
    /// query does not change when the next step finds its pairs.
    void PrepareStillQuery();
    /// The whole physics step: flush, pull, simulate, push poses, find contacts and breaks.
    void Simulate(float dt);
    void Deliver();
    void DropNotices() {
        notices_.clear();
        noticeContacts_.clear();
    }
    /// Notes the touching colliders of a trigger manifold during the step (near-phase callback).
    void RecordTriggerTouches(const btPersistentManifold& m);
    /// Records that two colliders' objects touch, found without a contact manifold (box trigger on a mesh).
    void RecordTriggerTouch(const btCollisionObject& a, const btCollisionObject& b);

    PhysicsStats Inspect() const;
    void AddStateTo(Digest& digest) const;
    bool queriesHitTriggers = true;
    float currentDt() const { return lastDt_; }

    // EngineModule
    void FixedStep(float dt) override;
    void DeliverNotices() override;
    void Reset() override;

    // Pose of a collider or body object in the world, from transforms.
    static btTransform ObjectPose(const GameObject& object);
    static btTransform ColliderPose(const Collider& c);

private:
    PhysicsWorld();
    /// Makes the Bullet world and its parts anew, with the engine's settings.
    void Build();
    void Clear();
    void BuildCollider(ColliderState& s);
    void BuildBody(BodyState& s);
    void BuildJoint(JointState& s);
    void DestroyJoint(JointState& s);
    void ApplyMotions(JointState& s);
    void AttachCollider(ColliderState& s);
    void DetachCollider(ColliderState& s);
    void AddObject(ColliderState& s);
    void RemoveObject(ColliderState& s);
    void AddBodyToWorld(BodyState& s);
    void RemoveBodyFromWorld(BodyState& s);
    void PushPoses();
    void StartContacts();
    void FindContacts();
    void CheckJoints();
    /// Removes the holes that removed bodies, colliders and joints left in the lists, in order.
    void SweepRegistries();
    /// Destroys (and marks for rebuilding) every joint that holds `s`, in the order of the list.
    void BreakJointsOf(BodyState& s);
    void QueueToObjects(Notice::Kind kind, Collider& receiver, Collider& other, const Collision* collision,
                        std::uint32_t firstContact = 0, std::uint32_t contactCount = 0);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<PairCache> pairs_;  // the broadphase's (it outlives the broadphase)
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<SweepingWorld> dynamics_;
    std::unique_ptr<JointedBody> fixedBody_;  // the other side of joints anchored to the world

    std::vector<std::unique_ptr<BodyState>> bodies_;
    std::vector<std::unique_ptr<ColliderState>> colliders_;
    std::vector<std::unique_ptr<JointState>> joints_;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;  // freed after the next flush
    std::vector<std::unique_ptr<btStridingMeshInterface>> retiredMeshes_;
    std::vector<std::shared_ptr<const void>> retiredData_;
    bool structureDirty_ = true;
    bool jointsDirty_ = false;
    std::size_t holes_ = 0;                                      // null entries in the three lists
    std::vector<JointState*> waitingJoints_;                     // joints whose bodies were missing
    std::vector<std::unique_ptr<ColliderState>> goneColliders_;  // freed after the next step
    // Bodies and collider objects that went, taken out of Bullet together at the next flush:
    // Bullet forgets an object's pairs by walking every pair of the world, so one by one a
    // scene's teardown would cost objects x pairs. They carry no tag while they wait.
    std::vector<btCollisionObject*> leaving_;  // in the order they went
    std::vector<std::unique_ptr<BodyState>> leavingBodies_;
    void RemoveLeaving();
    // Room for the lists that removing pieces fills (a ball's death, a crate knocked free),
    // taken when the world is made, so that play allocates nothing for them.
    void ReserveRoom();
    std::vector<const btBroadphaseProxy*> leavingProxies_;  // RemoveLeaving's
    std::vector<JointState*> breakingJoints_;               // BreakJointsOf's
    std::vector<Collider*> markingColliders_;               // MarkHierarchy's

    // Touching pairs of the last step (key: ordered pair of collider states).
    using PairKey = TouchTable::Key;
    struct Touch {
        ColliderState* a;
        ColliderState* b;
        const btPersistentManifold* manifold;
        bool aIsBody0;
    };
    // Lists keep the order in which Bullet found the pairs, so notices come in the same order
    // on every run; the tables say whether a pair is in a list.
    std::vector<Touch> triggerList_, collisionList_, nextTriggerList_, nextCollisionList_;
    void AddTouch(ColliderState* c0, ColliderState* c1, const btPersistentManifold* m, bool trigger);
    TouchTable triggerPairs_, collisionPairs_, nextTriggers_, nextCollisions_;
    std::vector<Notice> notices_;
    std::vector<ContactPoint> noticeContacts_;  // the points of the collision notices, in order
    // Room kept from the last delivery, for the next.
    std::vector<Notice> spareNotices_;
    std::vector<ContactPoint> spareContacts_;
    std::vector<Ref<Component>> spareReceivers_;
    Collision spareCollision_;

    PhysicsStats totals_;
    float lastDt_ = 0.02f;
    // When the last query preparation ran: a frame and a step count each (-1: never).
    struct QueryStamp {
        long frame = -1, step = -1;
    };
    /// Whether `stamp` is this frame and step's; if not, it becomes so.
    bool Restamp(QueryStamp& stamp) const;
    QueryStamp anyQueryStamp_, stillQueryStamp_;
};
