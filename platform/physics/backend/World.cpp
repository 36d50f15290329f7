#include "platform/physics/backend/World.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/objects/GameObject.h"
#include "platform/Log.h"
#include "platform/loop/Time.h"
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
    cp.m_combinedRestitution = (a->getRestitution() + b->getRestitution()) * 0.5f;
    return true;
}

const ObjectTag* TagOf(const btCollisionObject* o) { return static_cast<const ObjectTag*>(o->getUserPointer()); }

// Which pairs are worth a narrow-phase test: never parts of one body; a trigger against anything
// that can move; solids only when one of them is dynamic.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const ObjectTag* a = TagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const ObjectTag* b = TagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        if (a->body && a->body == b->body) return false;
        if (a->trigger || b->trigger) return a->Moves() || b->Moves();
        return a->Dynamic() || b->Dynamic();
    }
};

// Bullet's damping is v *= (1 - d)^dt; the engine's drag is v *= 1 / (1 + drag·dt) per step.
btScalar DampingFor(float drag, float dt) {
    if (!(drag > 0.0f)) return 0.0f;
    if (std::isinf(drag)) return 1.0f;
    const double factor = 1.0 / (1.0 + double(drag) * dt);
    return static_cast<btScalar>(std::clamp(1.0 - std::pow(factor, 1.0 / dt), 0.0, 1.0));
}

}  // namespace

bool ObjectTag::Dynamic() const { return body && body->owner && !body->owner->isKinematic(); }
bool ObjectTag::Moves() const { return body != nullptr || (collider && collider->moved); }

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components that outlive static destruction can still leave the world.
    static PhysicsWorld* world = [] {
        auto* w = new PhysicsWorld();
        Engine::AddModule(*w);
        return w;
    }();
    return *world;
}

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    filter_ = std::make_unique<PairFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    dynamics_->setGravity(kDefaultGravity);
    dispatcher_->setNearCallback(TriggerAwareNearCallback);
    gContactAddedCallback = AverageMaterials;
}

btTransform PhysicsWorld::ObjectPose(const GameObject& object) {
    const Transform& t = object.transform();
    return bt::T(t.position(), t.rotation());
}

btTransform PhysicsWorld::ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return bt::T(t.TransformPoint(c.center()), t.rotation());
}

// ---- registration ------------------------------------------------------------------------------

BodyState& PhysicsWorld::AddBody(Rigidbody& owner) {
    auto state = std::make_unique<BodyState>();
    BodyState& s = *state;
    s.owner = &owner;
    s.tag.body = &s;
    s.motion.target = ObjectPose(owner.gameObject());
    static btEmptyShape empty;
    btRigidBody::btRigidBodyConstructionInfo info(owner.mass_, &s.motion, &empty, btVector3(1, 1, 1));
    s.body = std::make_unique<btRigidBody>(info);
    s.body->setUserPointer(&s.tag);
    s.body->setActivationState(DISABLE_DEACTIVATION);
    s.body->setLinearVelocity(bt::V(owner.velocity_));
    s.body->setAngularVelocity(bt::V(owner.angularVelocity_));
    bodies_.push_back(std::move(state));
    owner.state_ = &s;
    MarkBody(s);
    MarkHierarchy(owner.gameObject());
    for (auto& j : joints_)
        if (&j->owner->gameObject() == &owner.gameObject() || j->owner->connectedBody_.get() == &owner) MarkJoint(*j);
    return s;
}

void PhysicsWorld::RemoveBody(Rigidbody& owner, bool objectGoing) {
    BodyState* s = owner.state_;
    if (!s) return;
    owner.velocity_ = bt::V(s->body->getLinearVelocity());
    owner.angularVelocity_ = bt::V(s->body->getAngularVelocity());
    for (auto& j : joints_) {
        if (j->a == s || j->b == s) {
            DestroyJoint(*j);
            MarkJoint(*j);
        }
    }
    for (ColliderState* c : s->solids) {
        c->body = nullptr;
        MarkCollider(*c);
    }
    for (ColliderState* c : s->triggers) {
        RemoveObject(*c);  // its tag names this body
        c->body = nullptr;
        c->tag.body = nullptr;
        MarkCollider(*c);
    }
    RemoveBodyFromWorld(*s);
    owner.state_ = nullptr;
    // Colliders it left out become static or join a parent's body (not while the object is
    // being deleted: its component list is going too).
    if (!objectGoing) MarkHierarchy(owner.gameObject());
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& p) { return p.get() == s; });
    if (it != bodies_.end()) bodies_.erase(it);
    structureDirty_ = true;
}

ColliderState& PhysicsWorld::AddCollider(Collider& owner) {
    auto state = std::make_unique<ColliderState>();
    ColliderState& s = *state;
    s.owner = &owner;
    colliders_.push_back(std::move(state));
    owner.state_ = &s;
    MarkCollider(s);
    return s;
}

void PhysicsWorld::RemoveCollider(Collider& owner) {
    ColliderState* s = owner.state_;
    if (!s) return;
    DetachCollider(*s);
    ForgetPairs(s);
    // A body may still point at this shape until it is rebuilt at the next flush.
    if (s->shape) retiredShapes_.push_back(std::move(s->shape));
    if (s->meshData) retiredMeshes_.push_back(std::move(s->meshData));
    if (s->keepAlive) retiredData_.push_back(std::move(s->keepAlive));
    owner.state_ = nullptr;
    auto it = std::find_if(colliders_.begin(), colliders_.end(), [&](const auto& p) { return p.get() == s; });
    if (it != colliders_.end()) colliders_.erase(it);
}

JointState& PhysicsWorld::AddJoint(ConfigurableJoint& owner) {
    auto state = std::make_unique<JointState>();
    JointState& s = *state;
    s.owner = &owner;
    joints_.push_back(std::move(state));
    owner.state_ = &s;
    MarkJoint(s);
    return s;
}

void PhysicsWorld::RemoveJoint(ConfigurableJoint& owner) {
    JointState* s = owner.state_;
    if (!s) return;
    DestroyJoint(*s);
    owner.state_ = nullptr;
    auto it = std::find_if(joints_.begin(), joints_.end(), [&](const auto& p) { return p.get() == s; });
    if (it != joints_.end()) joints_.erase(it);
}

void PhysicsWorld::MarkBody(BodyState& s) {
    s.dirty = true;
    structureDirty_ = true;
}

void PhysicsWorld::MarkCollider(ColliderState& s) {
    s.dirty = true;
    structureDirty_ = true;
    if (s.body) MarkBody(*s.body);
}

void PhysicsWorld::UpdateDamping(BodyState& s) {
    s.body->setDamping(DampingFor(s.owner->drag_, lastDt_), DampingFor(s.owner->angularDrag_, lastDt_));
}

void PhysicsWorld::MarkHierarchy(GameObject& object) {
    std::vector<Collider*> found;
    object.GetComponentsInChildren(found, true);
    for (Collider* c : found)
        if (c->state_) MarkCollider(*c->state_);
}

// ---- building ----------------------------------------------------------------------------------

void PhysicsWorld::Flush() {
    if (!structureDirty_ && !jointsDirty_) return;
    if (structureDirty_) {
        structureDirty_ = false;
        for (auto& c : colliders_) {
            if (!c->dirty) continue;
            c->dirty = false;
            DetachCollider(*c);
            BuildCollider(*c);
            AttachCollider(*c);
        }
        for (auto& b : bodies_) {
            if (!b->dirty) continue;
            b->dirty = false;
            BuildBody(*b);
        }
    }
    if (jointsDirty_) {
        jointsDirty_ = false;
        for (auto& j : joints_)
            if (j->dirty) BuildJoint(*j);
    }
    retiredShapes_.clear();
    retiredMeshes_.clear();
    retiredData_.clear();
}

namespace {
Rigidbody* BodyFor(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
        if (rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}
}  // namespace

void PhysicsWorld::AttachCollider(ColliderState& s) {
    // s.body is set only where the body lists the collider, so removing the body reaches it.
    s.body = nullptr;
    s.tag = ObjectTag{nullptr, &s, s.owner->isTrigger()};
    if (!s.shape) return;
    Rigidbody* rb = BodyFor(*s.owner);
    BodyState* body = rb ? rb->state_ : nullptr;
    if (body && !s.tag.trigger) {
        if (!rb->isKinematic() && s.shape->isNonMoving()) {
            Log::Error(s.owner->describe() +
                       ": a non-convex mesh cannot move with a dynamic body; set convex "
                       "or make the body kinematic (the collider is left out)");
            return;
        }
        s.body = body;
        s.tag.body = body;
        body->solids.push_back(&s);
        MarkBody(*body);
        return;
    }
    if (body) {
        s.body = body;
        s.tag.body = body;
        body->triggers.push_back(&s);
        MarkBody(*body);  // computes the trigger's place on the body
    }
    AddObject(s);
}

void PhysicsWorld::DetachCollider(ColliderState& s) {
    if (s.body) {
        std::erase(s.body->solids, &s);
        std::erase(s.body->triggers, &s);
        MarkBody(*s.body);
        s.body = nullptr;
    }
    RemoveObject(s);
}

void PhysicsWorld::AddObject(ColliderState& s) {
    if (!s.object) s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (s.tag.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= s.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o.setCollisionFlags(flags);
    o.setFriction(s.owner->friction());
    o.setRestitution(s.owner->bounciness());
    o.setUserPointer(&s.tag);
    o.setActivationState(DISABLE_DEACTIVATION);
    if (s.body) {
        o.setWorldTransform(s.body->body->getWorldTransform() * s.local);
    } else {
        o.setWorldTransform(ColliderPose(*s.owner));
        s.seenVersion = s.owner->transform().hierarchyVersion();
    }
    dynamics_->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    s.inWorld = true;
}

void PhysicsWorld::RemoveObject(ColliderState& s) {
    if (s.object && s.inWorld) dynamics_->removeCollisionObject(s.object.get());
    s.inWorld = false;
}

void PhysicsWorld::AddBodyToWorld(BodyState& s) {
    const bool solid = !s.solids.empty();
    dynamics_->addRigidBody(s.body.get(), solid ? int(btBroadphaseProxy::DefaultFilter) : 0,
                            solid ? int(btBroadphaseProxy::AllFilter) : 0);
    s.inWorld = true;
}

void PhysicsWorld::RemoveBodyFromWorld(BodyState& s) {
    if (s.inWorld) dynamics_->removeRigidBody(s.body.get());
    s.inWorld = false;
}

namespace {
float Volume(const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 d = hi - lo;
    return std::max(d.x() * d.y() * d.z(), 1e-9f);
}
bool NearIdentity(const btTransform& t) {
    const btQuaternion q = t.getRotation();
    return t.getOrigin().length2() < 1e-12f && std::abs(std::abs(q.w()) - 1.0f) < 1e-6f;
}
}  // namespace

void PhysicsWorld::BuildBody(BodyState& s) {
    Rigidbody& rb = *s.owner;
    btRigidBody& body = *s.body;
    RemoveBodyFromWorld(s);

    const btTransform objectPose = ObjectPose(rb.gameObject());
    const btTransform toObject = objectPose.inverse();
    glm::vec3 weighted(0.0f);
    float total = 0.0f;
    for (ColliderState* c : s.solids) {
        const float w = Volume(*c->shape);
        weighted += bt::V((toObject * ColliderPose(*c->owner)).getOrigin()) * w;
        total += w;
    }
    s.autoCenter = total > 0.0f ? weighted / total : glm::vec3(0.0f);
    const glm::vec3 com = rb.hasCustomCenterOfMass_ ? rb.customCenterOfMass_ : s.autoCenter;
    const btTransform frame(bt::Q(rb.inertiaRotation_), bt::V(com));
    const bool frameChanged = !(frame == s.frame);
    s.frame = frame;

    const btTransform bodyWorld = objectPose * frame;
    const btTransform toBody = bodyWorld.inverse();
    for (ColliderState* c : s.solids) c->local = toBody * ColliderPose(*c->owner);
    for (ColliderState* c : s.triggers) c->local = toBody * ColliderPose(*c->owner);

    static btEmptyShape empty;
    btCollisionShape* shape = &empty;
    s.compound.reset();
    if (s.solids.size() == 1 && NearIdentity(s.solids[0]->local)) {
        shape = s.solids[0]->shape.get();
    } else if (!s.solids.empty()) {
        s.compound = std::make_unique<btCompoundShape>(true, int(s.solids.size()));
        for (ColliderState* c : s.solids) s.compound->addChildShape(c->local, c->shape.get());
        shape = s.compound.get();
    }
    body.setCollisionShape(shape);

    btVector3 inertia(1, 1, 1);
    if (!s.solids.empty()) shape->calculateLocalInertia(rb.mass_, inertia);
    s.autoInertia = inertia;
    if (rb.hasCustomInertia_) inertia = bt::V(rb.customInertia_);
    int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (rb.isKinematic_) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(rb.mass_, inertia);
    }
    body.updateInertiaTensor();
    UpdateDamping(s);
    if (rb.useGravity_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(dynamics_->getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    const int c = rb.constraints_;
    using namespace RigidbodyConstraints;
    body.setLinearFactor(
        btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
    body.setAngularFactor(
        btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
    // Bullet only filters forces by these factors; a frozen axis must not keep a velocity either.
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    if (!s.solids.empty()) {
        body.setFriction(s.solids[0]->owner->friction());
        body.setRestitution(s.solids[0]->owner->bounciness());
    }

    // A kinematic body keeps its last pose, so that the step still sees how far it moved; the
    // step takes it to its target.
    if (!rb.isKinematic_ || !s.built) {
        body.setWorldTransform(bodyWorld);
        body.setInterpolationWorldTransform(bodyWorld);
    }
    s.built = true;
    s.motion.target = bodyWorld;
    s.lastGood = bodyWorld;
    s.seenVersion = rb.transform().hierarchyVersion();
    AddBodyToWorld(s);
    for (ColliderState* t : s.triggers)
        if (t->object) t->object->setWorldTransform(bodyWorld * t->local);
    if (frameChanged)
        for (auto& j : joints_)
            if (j->a == &s || j->b == &s) {
                DestroyJoint(*j);
                MarkJoint(*j);
            }
}

// ---- stepping ----------------------------------------------------------------------------------

void PhysicsWorld::PullTransforms() {
    for (auto& b : bodies_) {
        BodyState& s = *b;
        Rigidbody& rb = *s.owner;
        const Transform& t = rb.transform();
        const std::uint64_t version = t.hierarchyVersion();
        if (!s.hasMovePosition && !s.hasMoveRotation && version == s.seenVersion) continue;
        s.seenVersion = version;
        const glm::vec3 p = s.hasMovePosition ? s.movePosition : t.position();
        const glm::quat q = s.hasMoveRotation ? s.moveRotation : t.rotation();
        const btTransform world = bt::T(p, q) * s.frame;
        if (rb.isKinematic_) {
            s.motion.target = world;
        } else {
            s.body->setWorldTransform(world);
            s.body->setInterpolationWorldTransform(world);
            s.lastGood = world;
        }
        // Triggers on the body are where the body will be during this step.
        for (ColliderState* c : s.triggers)
            if (c->object) c->object->setWorldTransform(world * c->local);
    }
    for (auto& c : colliders_) {
        ColliderState& s = *c;
        if (!s.object || !s.inWorld || s.body) continue;
        const Transform& t = s.owner->transform();
        const std::uint64_t version = t.hierarchyVersion();
        if (version == s.seenVersion) continue;
        s.seenVersion = version;
        if (glm::abs(t.lossyScale()) != s.builtScale) {
            MarkCollider(s);
            continue;
        }
        s.object->setWorldTransform(ColliderPose(*s.owner));
        if (!s.moved) {
            // The pair filter treats moving static colliders like kinematic ones: re-add so it
            // looks at this object's pairs again.
            s.moved = true;
            RemoveObject(s);
            AddObject(s);
        }
    }
    Flush();
}

void PhysicsWorld::PrepareQuery() {
    Flush();
    if (queryStampFrame_ == Time::frameCount() && queryStampStep_ == totals_.steps) return;
    queryStampFrame_ = Time::frameCount();
    queryStampStep_ = totals_.steps;
    PullTransforms();
    dynamics_->updateAabbs();
}

void PhysicsWorld::Simulate(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    if (dt != lastDt_) {
        lastDt_ = dt;
        for (auto& b : bodies_) UpdateDamping(*b);
        for (auto& j : joints_)
            for (int axis = 0; axis < 3; ++axis) ApplyDrive(*j, axis);  // the stiffness cap depends on dt
    }
    Flush();
    PullTransforms();
    for (auto& j : joints_) j->feedback = btJointFeedback();
    for (auto& b : bodies_) b->velocityBeforeStep = b->body->getLinearVelocity();
    StartContacts();
    const auto bulletStarted = Clock::now();
    dynamics_->stepSimulation(dt, 0, dt);
    const auto bulletDone = Clock::now();
    ++totals_.steps;
    PushPoses();
    CheckJoints();
    FindContacts();
    queryStampStep_ = -1;
    totals_.bulletSeconds += std::chrono::duration<double>(bulletDone - bulletStarted).count();
    totals_.physicsSeconds += std::chrono::duration<double>(Clock::now() - started).count();
}

void PhysicsWorld::PushPoses() {
    for (auto& b : bodies_) {
        BodyState& s = *b;
        if (!s.inWorld) continue;
        Rigidbody& rb = *s.owner;
        btRigidBody& body = *s.body;
        const bool moved = s.hasMovePosition || s.hasMoveRotation;
        s.hasMovePosition = s.hasMoveRotation = false;
        if (rb.isKinematic_ && !moved) {
            for (ColliderState* c : s.triggers)
                if (c->object) c->object->setWorldTransform(body.getWorldTransform() * c->local);
            continue;
        }
        btTransform world = body.getWorldTransform();
        if (!bt::Finite(world) || !bt::Finite(body.getLinearVelocity()) || !bt::Finite(body.getAngularVelocity())) {
            // Last line of defence: inputs are checked where they enter, but a body must never
            // carry NaN into the game.
            Log::Warning(rb.describe() + ": the simulation went non-finite; the body was put back at rest");
            world = s.lastGood;
            body.setWorldTransform(world);
            body.setInterpolationWorldTransform(world);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            ++totals_.repairedBodies;
        }
        s.lastGood = world;
        const btTransform objectPose = world * s.frame.inverse();
        rb.transform().SetPositionAndRotation(bt::V(objectPose.getOrigin()), bt::Q(objectPose.getRotation()));
        s.seenVersion = rb.transform().hierarchyVersion();
        for (ColliderState* c : s.triggers)
            if (c->object) c->object->setWorldTransform(world * c->local);
    }
}

// ---- module ------------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) { Simulate(dt); }

void PhysicsWorld::DeliverNotices() { Deliver(); }

void PhysicsWorld::Clear() {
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
    colliders_.clear();
    bodies_.clear();
    retiredShapes_.clear();
    retiredMeshes_.clear();
    retiredData_.clear();
    triggerPairs_.clear();
    collisionPairs_.clear();
    triggerList_.clear();
    collisionList_.clear();
    notices_.clear();
    structureDirty_ = jointsDirty_ = false;
}

void PhysicsWorld::Reset() {
    Clear();
    totals_ = PhysicsStats{};
    dynamics_->setGravity(kDefaultGravity);
    queriesHitTriggers = true;
    queryStampFrame_ = queryStampStep_ = -1;
}

PhysicsStats PhysicsWorld::Inspect() const {
    PhysicsStats stats = totals_;
    stats.bodies = bodies_.size();
    stats.colliders = colliders_.size();
    stats.touchingPairs = collisionList_.size();
    stats.triggerPairs = triggerList_.size();
    for (const auto& j : joints_)
        if (j->constraint) ++stats.joints;
    for (const auto& b : bodies_) {
        if (b->owner->isKinematic_) continue;
        ++stats.dynamicBodies;
        const btRigidBody& body = *b->body;
        if (!bt::Finite(body.getWorldTransform()) || !bt::Finite(body.getLinearVelocity()) ||
            !bt::Finite(body.getAngularVelocity())) {
            ++stats.nonFiniteBodies;
            continue;
        }
        stats.maxSpeed = std::max(stats.maxSpeed, body.getLinearVelocity().length());
        stats.maxAngularSpeed = std::max(stats.maxAngularSpeed, body.getAngularVelocity().length());
    }
    return stats;
}

// ---- Physics -----------------------------------------------------------------------------------

glm::vec3 Physics::gravity() { return bt::V(PhysicsWorld::Get().dynamics().getGravity()); }

void Physics::setGravity(const glm::vec3& g) {
    if (!bt::Finite(g)) {
        Log::Error("Physics::setGravity: gravity must be finite; it stays as it was");
        return;
    }
    PhysicsWorld& w = PhysicsWorld::Get();
    w.dynamics().setGravity(bt::V(g));  // bodies that ignore gravity keep their own zero
}

bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics::setQueriesHitTriggers(bool hit) { PhysicsWorld::Get().queriesHitTriggers = hit; }

void Physics::SyncTransforms() {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Flush();
    w.PullTransforms();
}

void Physics::Simulate(float dt, bool deliverNotices) {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Simulate(dt);
    if (deliverNotices)
        w.Deliver();
    else
        w.DropNotices();
}

PhysicsStats Physics::Inspect() { return PhysicsWorld::Get().Inspect(); }
