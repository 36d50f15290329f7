#pragma once
#include "platform/loop/Routine.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"
#include "platform/spline/SplineFollower.h"
#include "track/RootRays.h"

/// A root at the edge of the track. While the chain is near (checked every 0.1 s of game
/// time), it casts a fixed pattern of rays below and behind itself every physics step and
/// releases from the chain every ball a ray hits.
class RootEdgeController final : public Component {
public:
    static void Reflect(Fields<RootEdgeController>& f);

    /// The path follower that moves the chain; its object's position is the chain's.
    Ref<SplineFollower> playerPathFollower;

    bool playerNear() const { return _isPlayerNear; }
    RootRayPattern pattern() const;
    int rayCount() const { return _rayCount; }

protected:
    void Awake() override;
    void FixedUpdate() override;
    void ValidateLoaded() const override;

private:
    Routine CheckDistance();
    void Detector();

    float _angleBetweenRays = 0.0f;
    float _rayLength = 0.0f;
    int _rayCount = 0;
    float _rayOffset = 0.0f;
    float _rayVerticalOffset = 0.0f;
    bool _isPlayerNear = false;
    float _detectDistance = 0.0f;
};
