#pragma once
#include "platform/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scenes/Reflection.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineMesh.h"

/// The chain's trigger box: widened where the track's mesh is widened, and releasing every ball
/// that leaves it.
class DynamicCollider final : public Component {
public:
    static void Reflect(Fields<DynamicCollider>& f);

protected:
    void Start() override;
    void Update() override;
    void OnTriggerExit(Collider& other) override;

private:
    Ref<BoxCollider> _boxCollider;
    Ref<SplineMesh> _splineMesh;
    Ref<SplineFollower> _splineFollower;
    glm::vec3 _cachedColliderSize{0.0f};
    float _colliderExpandMultiplier = 0.0f;
};
