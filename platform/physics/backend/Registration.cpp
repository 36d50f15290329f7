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

// A new state for `owner` at the end of the world's `list`, knowing its place there.
template <class State, class Owner>
State& Enlist(std::vector<std::unique_ptr<State>>& list, Owner& owner) {
    list.push_back(std::make_unique<State>());
    State& s = *list.back();
    s.owner = &owner;
    s.slot = list.size() - 1;
    return s;
}

// Whether `s` still holds its place in `list` (it does until it leaves it).
template <class State>
bool HoldsItsSlot(const std::vector<std::unique_ptr<State>>& list, const State& s) {
    return s.slot < list.size() && list[s.slot].get() == &s;
}

// Closes the holes left in `list` and renumbers the places.
template <class State>
void Compact(std::vector<std::unique_ptr<State>>& list) {
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->slot = i;
}

// Takes `object` out of the world at the next flush; until then nothing finds its owner through it.
void Leave(btCollisionObject& object, bool& inWorld, std::vector<btCollisionObject*>& leaving) {
    object.setUserPointer(nullptr);
    leaving.push_back(&object);
    inWorld = false;
}
}  // namespace

BodyState& PhysicsWorld::AddBody(Rigidbody& owner) {
    BodyState& s = Enlist(bodies_, owner);
    s.tag.body = &s;
    s.motion.target = ObjectPose(owner.gameObject());
    static btEmptyShape empty;
    btRigidBody::btRigidBodyConstructionInfo info(owner.mass_, &s.motion, &empty, btVector3(1, 1, 1));
    s.body = std::make_unique<JointedBody>(info);
    s.body->setUserPointer(&s.tag);
    s.body->setActivationState(DISABLE_DEACTIVATION);
    s.body->setLinearVelocity(bt::V(owner.velocity_));
    s.body->setAngularVelocity(bt::V(owner.angularVelocity_));
    owner.state_ = &s;
    MarkBody(s);
    MarkHierarchy(owner.gameObject());
    // Only joints that found a body missing can want this one.
    for (JointState* j : waitingJoints_) {
        j->waiting = false;
        MarkJoint(*j);
    }
    waitingJoints_.clear();
    return s;
}

void PhysicsWorld::RemoveBody(Rigidbody& owner, bool objectGoing) {
    BodyState* s = owner.state_;
    if (!s) return;
    owner.velocity_ = bt::V(s->body->getLinearVelocity());
    owner.angularVelocity_ = bt::V(s->body->getAngularVelocity());
    BreakJointsOf(*s);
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
    const bool leaving = s->inWorld;
    if (leaving) Leave(*s->body, s->inWorld, leaving_);
    owner.state_ = nullptr;
    // Colliders it left out become static or join a parent's body (not while the object is
    // being deleted: its component list is going too).
    if (!objectGoing) MarkHierarchy(owner.gameObject());
    if (HoldsItsSlot(bodies_, *s)) {
        if (leaving) {
            leavingBodies_.push_back(std::move(bodies_[s->slot]));
        } else {
            bodies_[s->slot].reset();
        }
        ++holes_;
    }
    structureDirty_ = true;
}

ColliderState& PhysicsWorld::AddCollider(Collider& owner) {
    ColliderState& s = Enlist(colliders_, owner);
    owner.state_ = &s;
    MarkCollider(s);
    return s;
}

void PhysicsWorld::RemoveCollider(Collider& owner) {
    ColliderState* s = owner.state_;
    if (!s) return;
    if (s->object && s->inWorld) Leave(*s->object, s->inWorld, leaving_);
    DetachCollider(*s);
    // A body may still point at this shape until it is rebuilt at the next flush.
    if (s->shape) retiredShapes_.push_back(std::move(s->shape));
    if (s->meshData) retiredMeshes_.push_back(std::move(s->meshData));
    if (s->keepAlive) retiredData_.push_back(std::move(s->keepAlive));
    owner.state_ = nullptr;
    // The touch lists of the last step may still name it: it stays until the next step ends.
    s->gone = true;
    if (HoldsItsSlot(colliders_, *s)) {
        goneColliders_.push_back(std::move(colliders_[s->slot]));
        ++holes_;
    }
}

JointState& PhysicsWorld::AddJoint(ConfigurableJoint& owner) {
    JointState& s = Enlist(joints_, owner);
    owner.state_ = &s;
    MarkJoint(s);
    return s;
}

void PhysicsWorld::RemoveJoint(ConfigurableJoint& owner) {
    JointState* s = owner.state_;
    if (!s) return;
    DestroyJoint(*s);
    owner.state_ = nullptr;
    if (s->waiting) std::erase(waitingJoints_, s);
    if (HoldsItsSlot(joints_, *s)) {
        joints_[s->slot].reset();
        ++holes_;
    }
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
    // Marking calls no outside code, so the list's room is reused without nesting.
    std::vector<Collider*>& found = markingColliders_;
    found.clear();
    object.GetComponentsInChildren(found, true);
    for (Collider* c : found)
        if (c->state_) MarkCollider(*c->state_);
    found.clear();
}

void PhysicsWorld::BreakJointsOf(BodyState& s) {
    if (s.joints.empty()) return;
    std::vector<JointState*>& holding = breakingJoints_;  // destroying edits the body's list
    holding.assign(s.joints.begin(), s.joints.end());
    std::sort(holding.begin(), holding.end(),
              [](const JointState* x, const JointState* y) { return x->slot < y->slot; });
    for (JointState* j : holding) {
        DestroyJoint(*j);
        MarkJoint(*j);
    }
}

void PhysicsWorld::SweepRegistries() {
    if (holes_ == 0) return;
    holes_ = 0;
    Compact(bodies_);
    Compact(colliders_);
    Compact(joints_);
}

namespace {
// Takes every pair that names one of `proxies` (sorted) out of the pair cache.
struct PairPurge final : btOverlapCallback {
    const std::vector<const btBroadphaseProxy*>* proxies = nullptr;
    bool Names(const btBroadphasePair& pair) const {
        return std::binary_search(proxies->begin(), proxies->end(), pair.m_pProxy0) ||
               std::binary_search(proxies->begin(), proxies->end(), pair.m_pProxy1);
    }
    bool processOverlap(btBroadphasePair& pair) override { return Names(pair); }
};
}  // namespace

void PhysicsWorld::RemoveLeaving() {
    if (leaving_.empty()) return;
    std::vector<const btBroadphaseProxy*>& proxies = leavingProxies_;
    proxies.clear();
    for (const btCollisionObject* o : leaving_)
        if (o->getBroadphaseHandle()) proxies.push_back(o->getBroadphaseHandle());
    std::sort(proxies.begin(), proxies.end());
    PairPurge purge;
    purge.proxies = &proxies;
    // When every pair goes (a scene unloading), the cache is emptied in one pass instead of
    // taking the pairs out one by one.
    const btBroadphasePairArray& pairs = pairs_->getOverlappingPairArray();
    bool allGo = true;
    for (int i = 0; i < pairs.size() && allGo; ++i) allGo = purge.Names(pairs[i]);
    if (allGo)
        pairs_->RemoveAll(dispatcher_.get());
    else
        pairs_->processAllOverlappingPairs(&purge, dispatcher_.get());
    // Bullet finds a body among the moving ones by searching from the front; their places,
    // noted in each body's spare index and kept as each swap-and-pop moves the last into the
    // hole, make the same removal cheap.
    btAlignedObjectArray<btRigidBody*>& moving = dynamics_->getNonStaticRigidBodies();
    const bool byPlace = leavingBodies_.size() > 8;
    if (byPlace)
        for (int i = 0; i < moving.size(); ++i) moving[i]->setUserIndex3(i);
    for (btCollisionObject* o : leaving_) {
        btRigidBody* body = btRigidBody::upcast(o);
        if (!body) {
            dynamics_->removeCollisionObject(o);
            continue;
        }
        if (!byPlace) {
            dynamics_->removeRigidBody(body);
            continue;
        }
        // A place can be stale (a body made static since); it counts only where it names the body.
        if (const int at = body->getUserIndex3(); at >= 0 && at < moving.size() && moving[at] == body) {
            const int last = moving.size() - 1;
            moving.swap(at, last);
            moving.pop_back();
            if (at != last) moving[at]->setUserIndex3(at);
        }
        body->setUserIndex3(-1);
        dynamics_->NoteComingOrGoing(*body);
        dynamics_->btCollisionWorld::removeCollisionObject(body);  // what removeRigidBody does next
    }
    leaving_.clear();
    leavingBodies_.clear();
}
