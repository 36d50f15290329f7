// The world's tree of the objects that no dynamic body moves, for rays that only look for those.
#include "platform/physics/backend/World.h"

namespace {
// Bounds a little larger than the broadphase's: a hit on the surface of an object is never
// left out by rounding at the edge of its box.
constexpr btScalar kStillPadding = 0.01f;

// The bounds the broadphase would give the object where it is now (no still object is swept),
// padded. Worked out here rather than read from the broadphase, whose bounds only a refresh of
// every object's would bring up to date.
btDbvtVolume StillVolume(const btCollisionObject& object) { return StepBounds(object, kStillPadding); }

// Hands each leaf's object to the ray callback, as the broadphase's own walk does.
struct StillLeafVisitor final : btDbvt::ICollide {
    explicit StillLeafVisitor(btBroadphaseRayCallback& callback) : callback(callback) {}
    void Process(const btDbvtNode* leaf) override {
        callback.process(static_cast<const btCollisionObject*>(leaf->data)->getBroadphaseHandle());
    }
    btBroadphaseRayCallback& callback;
};
}  // namespace

bool SweepingWorld::IsStill(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy || (proxy->m_collisionFilterGroup & pair_bits::Dynamic)) return false;
    if (!(proxy->m_collisionFilterGroup & pair_bits::OnBody)) return true;
    // A trigger that follows a body moves with it.
    const auto* tag = static_cast<const ObjectTag*>(object.getUserPointer());
    return tag && tag->body && tag->body->body && tag->body->body->isStaticOrKinematicObject();
}

bool SweepingWorld::MayBeStill(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    return !proxy || !(proxy->m_collisionFilterGroup & pair_bits::Dynamic);
}

void SweepingWorld::removeCollisionObject(btCollisionObject* object) {
    NoteComingOrGoing(*object);
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void SweepingWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    NoteComingOrGoing(*body);
}

void SweepingWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    NoteComingOrGoing(*body);
}

void SweepingWorld::removeRigidBody(btRigidBody* body) {
    NoteComingOrGoing(*body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void SweepingWorld::NoteComingOrGoing(const btCollisionObject& object) {
    if (MayBeStill(object)) stillStale_ = true;
}

void SweepingWorld::RebuildStill() {
    still_.clear();
    stillLeaves_.clear();
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (IsStill(*object)) stillLeaves_.push_back(still_.insert(StillVolume(*object), object));
    }
    stillStale_ = false;
}

void SweepingWorld::RefreshStillBounds() {
    if (!stillUsed_ || stillStale_) return;  // rebuilt, bounds and all, before the next walk
    for (btDbvtNode* leaf : stillLeaves_) {
        btDbvtVolume volume = StillVolume(*static_cast<const btCollisionObject*>(leaf->data));
        if (volume.Mins() != leaf->volume.Mins() || volume.Maxs() != leaf->volume.Maxs()) still_.update(leaf, volume);
    }
}

void SweepingWorld::RayTestStill(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback) {
    if (!stillUsed_ || stillStale_) {
        stillUsed_ = true;
        RebuildStill();
    }
    StillLeafVisitor visitor(callback);
    still_.rayTestInternal(still_.m_root, from, to, callback.m_rayDirectionInverse, callback.m_signs,
                           callback.m_lambda_max, btVector3(0, 0, 0), btVector3(0, 0, 0), stillStack_, visitor);
}
