// One physics step: poses in from the transforms, the simulation, poses out to the transforms.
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

// Carries poses between the transforms and the simulation around each step, and brings the world
// up to date for queries. Simulate flushes pending changes, pulls transforms in, runs Bullet once,
// then pushes the results out before joints and contacts are examined. Each state's seenVersion
// ties the two directions together: a pull skips what has not moved, and a push records its own
// write so that it is not pulled back as a move. Queries share the pull, but repeat it only when
// the frame or step count has changed.
void PhysicsWorld::PullTransforms(PullScope scope) {
    // Closes the holes left by removals; the loops below dereference every entry without a null
    // check.
    SweepRegistries();
    for (auto& b : bodies_) {
        BodyState& s = *b;
        // A dynamic body and its triggers are pulled by the step.
        if (scope == PullScope::StillObjects && !s.kinematic) continue;
        Rigidbody& rb = *s.owner;
        const Transform& t = rb.transform();
        const std::uint64_t version = t.hierarchyVersion();
        // A pending move counts even when the transform has not changed, because the request lives
        // only in the state.
        if (!s.hasMovePosition && !s.hasMoveRotation && version == s.seenVersion) continue;
        s.seenVersion = version;
        const glm::vec3 p = s.hasMovePosition ? s.movePosition : t.position();
        const glm::quat q = s.hasMoveRotation ? s.moveRotation : t.rotation();
        // The frame is the body's pose within the object: with a frame offset of (0, 1, 0), an
        // unrotated object at (5, 0, 0) puts the body at (5, 1, 0). PushPoses applies the inverse.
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
        // A changed scale needs a rebuild, not just a new pose. Signs are ignored, so mirroring
        // (1, 1, 1) to (-1, 1, 1) only moves the object.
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
    // Builds the colliders marked above for their new scale.
    Flush();
}

bool PhysicsWorld::Restamp(QueryStamp& stamp) const {
    if (stamp.frame == Time::frameCount() && stamp.step == totals_.steps) return true;
    stamp = QueryStamp{Time::frameCount(), totals_.steps};
    return false;
}

void PhysicsWorld::PrepareQuery() {
    // Runs before the stamp test, so a change made between two queries of the same frame is still
    // built.
    Flush();
    if (Restamp(anyQueryStamp_)) return;
    // A full pull covers the still objects too, so a later still query can skip its own. The
    // reverse does not hold, and PrepareStillQuery leaves anyQueryStamp_ alone.
    stillQueryStamp_ = anyQueryStamp_;
    PullTransforms();
    dynamics_->updateAabbs();
    dynamics_->RefreshStillBounds();
}

void PhysicsWorld::PrepareStillQuery() {
    Flush();
    if (Restamp(stillQueryStamp_)) return;
    PullTransforms(PullScope::StillObjects);
    dynamics_->RefreshStillBounds();
}

void PhysicsWorld::Simulate(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    SweepRegistries();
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
    // An empty world does not step: Bullet's step ages the broadphase even with nothing in it,
    // so the bodies of a level would meet in an order set by how long the world stood empty
    // before them (a world first used in the logo scene, or kept from the previous run).
    if (dynamics_->getNumCollisionObjects() > 0) dynamics_->stepSimulation(dt, 0, dt);
    const auto bulletDone = Clock::now();
    ++totals_.steps;
    PushPoses();
    CheckJoints();
    FindContacts();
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
        // Without a move request the transform was the source of this pose, so nothing is written
        // back and only the triggers follow.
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
            // lastGood is the pose from the latest push or non-kinematic pull.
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
        // Read after the write, so that the next pull does not take this pose for a move made by
        // the game.
        s.seenVersion = rb.transform().hierarchyVersion();
        for (ColliderState* c : s.triggers)
            if (c->object) c->object->setWorldTransform(world * c->local);
    }
}
