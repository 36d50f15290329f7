/*
 * Casts a pattern of rays from a root and releases the joint of a ball they hit. A coroutine
 * started in Awake measures the distance to the chain's follower and stores the answer in
 * `_isPlayerNear`; FixedUpdate reads that flag and casts only while the chain is near.
 */
#include "track/RootEdgeController.h"

#include "chain/Balls.h"
#include "platform/loop/Time.h"
#include "platform/objects/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/DebugDraw.h"

BALLCHAIN_COMPONENT(RootEdgeController);

void RootEdgeController::Reflect(Fields<RootEdgeController>& f) {
    f.Field("_angleBetweenRays", &RootEdgeController::_angleBetweenRays)
        .Field("_rayLength", &RootEdgeController::_rayLength)
        .Field("_rayCount", &RootEdgeController::_rayCount)
        .Field("_rayOffset", &RootEdgeController::_rayOffset)
        .Field("_rayVerticalOffset", &RootEdgeController::_rayVerticalOffset)
        .Field("playerPathFollower", &RootEdgeController::playerPathFollower)
        .Field("_detectDistance", &RootEdgeController::_detectDistance);
}

void RootEdgeController::ValidateLoaded() const {
    // A root template file leaves the chain's follower to the scene that places it.
    if (gameObject().isTemplate()) return;
    if (!playerPathFollower) throw FieldError("playerPathFollower", "must name the chain's path follower");
}

RootRayPattern RootEdgeController::pattern() const {
    return {_angleBetweenRays, _rayLength, _rayOffset, _rayVerticalOffset};
}

void RootEdgeController::Awake() { StartCoroutine(CheckDistance()); }

Routine RootEdgeController::CheckDistance() {
    for (;;) {
        const glm::vec3 chain = playerPathFollower->transform().position();
        // The flag can be about 0.1 s old when FixedUpdate reads it, so the distance should leave
        // room for how far the chain moves in that time.
        _isPlayerNear = glm::distance(chain, transform().position()) < _detectDistance;
        // This wait is what hands control back; without it the endless loop would never return.
        co_await WaitForSeconds(0.1f);
    }
}

void RootEdgeController::FixedUpdate() {
    if (_isPlayerNear) Detector();
}

void RootEdgeController::Detector() {
    const RootRayPattern rays = pattern();
    for (int i = 0; i < _rayCount; ++i) {
        const Transform& t = transform();
        // The rays are rebuilt from the current transform at each step, so they follow a root that
        // moves or turns.
        for (const RootRay& ray : RootRaySet(rays, i, t.position(), t.up(), t.forward(), t.right())) {
            // Normalizing makes the drawn line exactly `maxDistance` long, and it lasts one fixed
            // step, until the next set is drawn.
            DebugDraw::DrawLine(ray.origin, ray.origin + Math::Normalized(ray.direction) * ray.maxDistance, ray.color,
                                Time::fixedDeltaTime());
            RaycastHit hit;
            // A ray yields a single hit, so if that is something other than a ball, the ray
            // releases nothing.
            if (!Physics::Raycast(ray.origin, ray.direction, ray.maxDistance, hit)) continue;
            Collider* collider = hit.collider.get();
            if (!collider) continue;
            // Several rays, or later steps, can hit the same ball, so ReleaseJoint may be called
            // on it repeatedly.
            if (Balls* ball = collider->GetComponent<Balls>()) ball->ReleaseJoint();
        }
    }
}
