// Adding and removing bodies, colliders and joints; what changed is built on the next flush.
#include "platform/physics/backend/World.h"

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
// Bullet's damping is v *= (1 - d)^dt; the engine's drag is v *= 1 / (1 + drag·dt) per step.
btScalar DampingFor(float drag, float dt) {
    if (!(drag > 0.0f)) return 0.0f;
    if (std::isinf(drag)) return 1.0f;
    const double factor = 1.0 / (1.0 + double(drag) * dt);
    return static_cast<btScalar>(std::clamp(1.0 - std::pow(factor, 1.0 / dt), 0.0, 1.0));
}
}  // namespace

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
