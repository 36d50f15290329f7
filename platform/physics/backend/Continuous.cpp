// Continuous collision for fast bodies: a step that would carry a body further than a share of
// its own size is swept, and the body stops where it first meets a solid that does not move
// with the simulation.
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>

#include "platform/physics/backend/World.h"

namespace {
// The first solid (static or kinematic) the swept sphere meets while moving into it. Dynamic
// bodies are left to the discrete step: they move during the step too, and the balls of a
// chain follow one another closely at full speed.
struct FirstSolidHit final : btCollisionWorld::ClosestConvexResultCallback {
    FirstSolidHit(const btRigidBody& body, const btVector3& from, const btVector3& to, btDispatcher& dispatcher,
                  btOverlappingPairCache& pairs, btManifoldArray& scratch, btScalar allowedPenetration)
        : ClosestConvexResultCallback(from, to),
          self(body),
          dispatcher(dispatcher),
          pairs(pairs),
          manifolds(scratch),
          allowed(allowedPenetration) {
        m_collisionFilterGroup = body.getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = pair_bits::Moving | pair_bits::Still;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == &self || !ClosestConvexResultCallback::needsCollision(proxy)) return false;
        // Joints that turn collisions off between their bodies, and objects with no response.
        if (!dispatcher.needsCollision(&self, other) || !dispatcher.needsResponse(&self, other)) return false;
        return !Touching(proxy);
    }

    // Whether the body touched the object in the last step: the contact meets it there (a ball
    // rolling fast along the track is not swept against the track).
    bool Touching(btBroadphaseProxy* proxy) const {
        const btBroadphasePair* pair =
            pairs.findPair(const_cast<btBroadphaseProxy*>(self.getBroadphaseHandle()), proxy);
        if (!pair || !pair->m_algorithm) return false;
        manifolds.resize(0);
        pair->m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i)
            if (manifolds[i]->getNumContacts() > 0) return true;
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? hit.m_hitNormalLocal
                                     : hit.m_hitCollisionObject->getWorldTransform().getBasis() * hit.m_hitNormalLocal;
        // A surface the body slides along or leaves is no reason to stop it.
        if (normal.dot(m_convexToWorld - m_convexFromWorld) >= -allowed) return 1;
        return ClosestConvexResultCallback::addSingleResult(hit, normalInWorldSpace);
    }

    const btRigidBody& self;
    btDispatcher& dispatcher;
    btOverlappingPairCache& pairs;
    btManifoldArray& manifolds;
    btScalar allowed;
};

// Whether a joint holds the body. Its step is not clamped: the joint was solved for the whole
// step, and the chain's balls, which move with their holder, keep the discrete step (clamped,
// they left the chain at posts and bends where they had slid along before).
bool Held(const btRigidBody& body) {
    const auto* tag = static_cast<const ObjectTag*>(body.getUserPointer());
    return tag && tag->body && !tag->body->joints.empty();
}
}  // namespace

void SweepingWorld::createPredictiveContacts(btScalar) {
    // None: Bullet's speculative contacts stop a fast body short of the surface with no bounce,
    // and would reach the contact notices as points at the body's centre. The sweep below
    // stops the body at the surface instead and the next step's contact does the rest.
}

void SweepingWorld::integrateTransforms(btScalar dt) {
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        body.setHitFraction(1);
        if (!body.isActive() || body.isStaticOrKinematicObject()) continue;
        body.predictIntegratedTransform(dt, predicted);
        const btTransform& from = body.getWorldTransform();
        const btScalar threshold2 = body.getCcdSquareMotionThreshold();
        if (threshold2 > 0 && !Held(body) && (predicted.getOrigin() - from.getOrigin()).length2() > threshold2) {
            ++sweeps;
            FirstSolidHit hit(body, from.getOrigin(), predicted.getOrigin(), *getDispatcher(), *getPairCache(),
                              manifolds_, getDispatchInfo().m_allowedCcdPenetration);
            btSphereShape sphere(body.getCcdSweptSphereRadius());
            btTransform to = predicted;
            to.setBasis(from.getBasis());
            convexSweepTest(&sphere, from, to, hit);
            if (hit.hasHit() && hit.m_closestHitFraction < 1) {
                // Up to the first touch; the velocity stays, so the next step's contact meets
                // the body at its full speed and it bounces as it would at a lower one.
                ++stops;
                body.setHitFraction(hit.m_closestHitFraction);
                body.predictIntegratedTransform(dt * hit.m_closestHitFraction, predicted);
            }
        }
        body.proceedToTransform(predicted);
    }
}

btScalar InnerRadius(const BodyState& s) {
    btScalar best = 0;
    for (const ColliderState* c : s.solids) {
        const btCollisionShape& shape = *c->shape;
        btScalar r = 0;
        switch (shape.getShapeType()) {
            case SPHERE_SHAPE_PROXYTYPE:
                r = static_cast<const btSphereShape&>(shape).getRadius();
                break;
            case CAPSULE_SHAPE_PROXYTYPE:
                r = static_cast<const btCapsuleShape&>(shape).getRadius();
                break;
            case BOX_SHAPE_PROXYTYPE: {
                const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
                r = std::min({half.x(), half.y(), half.z()});
                break;
            }
            default: {
                // A hull: half of its bounds' smallest half size, which it holds unless it is
                // very lopsided.
                btVector3 lo, hi;
                shape.getAabb(btTransform::getIdentity(), lo, hi);
                const btVector3 half = (hi - lo) * 0.5f;
                r = 0.5f * std::min({half.x(), half.y(), half.z()});
                break;
            }
        }
        best = std::max(best, r - c->local.getOrigin().length());
    }
    return best;
}
