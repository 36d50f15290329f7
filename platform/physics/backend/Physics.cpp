// The static physics settings and calls the game sees, on the one world.
#include "platform/physics/backend/World.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>

#include "platform/Digest.h"
#include "platform/Log.h"
#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/backend/Convert.h"

// These static calls forward to the one PhysicsWorld, which holds the gravity, the trigger setting
// and the notices, so no state is kept here. Simulate steps that world and then settles what
// becomes of the notices.
glm::vec3 Physics::gravity() { return bt::V(PhysicsWorld::Get().dynamics().getGravity()); }

void Physics::setGravity(const glm::vec3& g) {
    // A NaN or infinite gravity would spread into the velocity of the bodies it pulls on.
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

// With deliverNotices false the world still steps, but events such as a joint breaking are not
// reported.
void Physics::Simulate(float dt, bool deliverNotices) {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Simulate(dt);
    if (deliverNotices)
        w.Deliver();
    else
        w.DropNotices();
}

PhysicsStats Physics::Inspect() { return PhysicsWorld::Get().Inspect(); }

void Physics::AddStateTo(Digest& digest) {
    // Only read: a state line in a scene without bodies must not bring the world into being.
    if (const PhysicsWorld* world = PhysicsWorld::Existing())
        world->AddStateTo(digest);
    else
        digest.Add(std::size_t{0});  // as an empty world: no bodies
}
