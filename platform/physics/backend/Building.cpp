// Turning registered components into Bullet objects: shapes, compounds, bodies and their place in the world.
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

// Brings the Bullet world into line with the registered colliders, bodies and joints, rebuilding
// what is marked dirty. Flush detaches, builds and attaches colliders first, which fills each
// body's lists of solids and triggers and marks the bodies concerned; bodies are then built from
// those lists, and joints come last, on finished body frames. A solid on a body becomes part of
// the body's shape, while triggers and colliders without a body get a collision object of their
// own. Replaced shapes are freed at the end, once the rebuilt bodies no longer point at them.
void PhysicsWorld::Flush() {
    SweepRegistries();
    RemoveLeaving();
    if (!structureDirty_ && !jointsDirty_) return;
    if (structureDirty_) {
        structureDirty_ = false;
        // Objects added until CreateHeldProxies are only noted down, so they enter the broadphase
        // as one batch, and one added twice on the way gets a single proxy.
        dynamics_->HoldProxies();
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
        dynamics_->CreateHeldProxies();
    }
    if (jointsDirty_) {
        jointsDirty_ = false;
        for (auto& j : joints_)
            if (j->dirty) BuildJoint(*j);
    }
    // Shapes go first because a mesh shape points at its index array, and the array at the mesh
    // data.
    retiredShapes_.clear();
    retiredMeshes_.clear();
    retiredData_.clear();
}

namespace {
// The nearest active and enabled Rigidbody wins, from the collider's own object upwards. A
// disabled one is passed over, so the collider can fall to a body further up.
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
        // Bullet counts concave triangle meshes as non-moving. Returning before s.body is set
        // keeps the collider out of both the body's list and the world.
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
        // Both lists are searched because isTrigger may have changed since the collider was
        // attached.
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
    using namespace pair_bits;
    const bool moves = s.body || s.moved;
    const int group =
        s.tag.trigger ? (moves ? MovingTrigger : StillTrigger) | (s.body ? OnBody : 0) : (moves ? Moving : Still);
    dynamics_->addCollisionObject(&o, group, MaskFor(group));
    s.inWorld = true;
}

void PhysicsWorld::RemoveObject(ColliderState& s) {
    if (s.object && s.inWorld) dynamics_->removeCollisionObject(s.object.get());
    s.inWorld = false;
}

// The filter group is chosen on entry, so a change of isKinematic or of the solids takes effect
// only when the body leaves and enters again.
void PhysicsWorld::AddBodyToWorld(BodyState& s) {
    // A body without solids (only triggers, or nothing yet) meets nothing.
    const int group = s.solids.empty() ? 0 : s.owner->isKinematic_ ? pair_bits::Moving : pair_bits::Dynamic;
    dynamics_->addRigidBody(s.body.get(), group, pair_bits::MaskFor(group));
    s.inWorld = true;
}

void PhysicsWorld::RemoveBodyFromWorld(BodyState& s) {
    if (s.inWorld) dynamics_->removeRigidBody(s.body.get());
    s.inWorld = false;
}

namespace {
// Volume of the shape's bounding box, used only as a weight: a sphere of radius 0.5 counts as 1,
// like a unit box. The floor keeps flat shapes from weighing nothing and the sum above 0.
float Volume(const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 d = hi - lo;
    return std::max(d.x() * d.y() * d.z(), 1e-9f);
}
// q and -q are the same turn, hence the absolute value of w. The origin may be off by less than
// 1e-6, since its squared length is compared with 1e-12.
bool NearIdentity(const btTransform& t) {
    const btQuaternion q = t.getRotation();
    return t.getOrigin().length2() < 1e-12f && std::abs(std::abs(q.w()) - 1.0f) < 1e-6f;
}
}  // namespace

// Rebuilds the body while it is out of the world, then enters it again. The frame comes first,
// since collider poses, shape and inertia are all expressed in it.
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
    // A collider of weight 1 at x = 0 and one of weight 2 at x = 3 give (0 + 6) / 3 = 2. Without
    // solids the object's origin serves.
    s.autoCenter = total > 0.0f ? weighted / total : glm::vec3(0.0f);
    const glm::vec3 com = rb.hasCustomCenterOfMass_ ? rb.customCenterOfMass_ : s.autoCenter;
    // Bullet puts a body's origin at its centre of mass and its principal axes along the body's
    // own axes, so the body's pose differs from the object's by this frame.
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
    // A lone solid whose pose matches the frame needs no compound; a custom centre of mass or a
    // turned collider puts it off the frame and calls for one.
    if (s.solids.size() == 1 && NearIdentity(s.solids[0]->local)) {
        shape = s.solids[0]->shape.get();
    } else if (!s.solids.empty()) {
        s.compound = std::make_unique<btCompoundShape>(true, int(s.solids.size()));
        for (ColliderState* c : s.solids) s.compound->addChildShape(c->local, c->shape.get());
        shape = s.compound.get();
    }
    body.setCollisionShape(shape);
    // Continuous collision from the body's own size: a step longer than a share of its inner
    // radius could take it deep into, or through, a thin obstacle.
    const btScalar inner = InnerRadius(s);
    body.setCcdMotionThreshold(inner * kSweepThresholdShare);
    body.setCcdSweptSphereRadius(inner * kSweptSphereShare);

    btVector3 inertia(1, 1, 1);
    if (!s.solids.empty()) shape->calculateLocalInertia(rb.mass_, inertia);
    s.autoInertia = inertia;
    if (rb.hasCustomInertia_) inertia = bt::V(rb.customInertia_);
    int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    s.kinematic = rb.isKinematic_;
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
        // The flag must be set before the body enters the world, because Bullet gives entering
        // dynamic bodies the world's gravity unless it is there.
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
        // A body has one friction and one bounciness for all its solids, taken from the first in
        // the list.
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
    // Bullet joints hold their anchors relative to the body's frame, so a frame that moved leaves
    // them in the wrong place.
    if (frameChanged) BreakJointsOf(s);
}
