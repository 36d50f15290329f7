// The bodies' state as a digest, for checking that a replayed run went the same way.
#include "platform/Digest.h"
#include "platform/physics/backend/World.h"

void PhysicsWorld::AddStateTo(Digest& digest) const {
    std::size_t live = 0;
    for (const auto& b : bodies_) {
        if (!b) continue;  // a free slot
        ++live;
        const btRigidBody& body = *b->body;
        const btTransform& pose = body.getWorldTransform();
        const btMatrix3x3& r = pose.getBasis();  // the rotation as the simulation keeps it
        const btVector3* vectors[] = {&pose.getOrigin(),         &r[0], &r[1], &r[2], &body.getLinearVelocity(),
                                      &body.getAngularVelocity()};
        for (const btVector3* v : vectors) {
            const btScalar xyz[3] = {v->x(), v->y(), v->z()};
            digest.Add(xyz);
        }
        digest.Add(b->inWorld);
    }
    digest.Add(live);
}
