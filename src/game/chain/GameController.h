#pragma once
#include <vector>

#include "chain/AnchorPositionData.h"
#include "platform/Math.h"
#include "platform/camera/CameraTargetGroup.h"
#include "platform/loop/Routine.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scenes/Reflection.h"
#include "platform/spline/SplineFollower.h"

/// The chain's controller, on the object the path follower moves along the track. It turns the
/// hold state into speed and spring stiffness, fakes the chain's lean in bends by shifting its
/// first child (the holder) sideways, keeps the list of live balls, adds balls, and turns the
/// deaths of balls into the level's win or loss.
class GameController final : public Component {
public:
    static void Reflect(Fields<GameController>& f);

    /// The most recently created controller.
    static inline Ref<GameController> instance;

    /// Adds `amount` balls, one per frame from the next frame on, each next to a random live ball.
    void AddMultipleBall(int amount);
    /// Adds one ball next to `referenceBall`; nothing when it is absent.
    void AddNewBall(GameObject* referenceBall);
    /// Heading of bend follower B minus that of A, in -180..180 degrees; 0 below the threshold.
    float GetAngleBetweenBendFollowers();
    /// A ball of the chain fell into an open score hole: a chain that runs empty from now on
    /// ends the level won instead of lost.
    void BallReachedOpenHole(GameObject& ball);

    /// True once play has stopped (chain empty or end zone reached).
    bool inputOpen = false;
    /// Set when the level is won or lost.
    bool isGameOver = false;
    /// Follow speed over `_maxSpeed`, recomputed each frame.
    float normalizedSpeed = 0.0f;

    const std::vector<Ref<GameObject>>& activeBalls() const { return _activeBalls; }
    float speed() const { return _speed; }
    float springMultiplier() const { return _springMultiplier; }

    void ValidateLoaded() const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void BallDeathLogic(GameObject& dyingBall);
    void EndGameBallDeathLogic(GameObject& dyingBall);
    void EndGameBehaviour();
    void OnWinSetGameOver() { isGameOver = true; }
    void OnLoseSetGameOver() { isGameOver = true; }
    // Drops the first entry naming `ball`; steps the anchor index back when there was one.
    void RemoveBall(GameObject& ball);
    Routine AddBalls(int amount);

    float _speed = 0.0f;
    float _maxSpeed = 10.0f;
    float _minSpeed = 0.0f;
    float _acceleration = 10.0f;
    float _deceleration = 10.0f;
    bool isDynamicSpring = false;
    float _zDriveMinimumMultiplier = 0.0f;
    float _springMultiplier = 0.0f;
    glm::vec2 _yDriveMinMaxValue{0.0f};
    float _multiplierAcceleration = 0.0f;
    float _multiplierDeceleration = 0.0f;
    float _fakeZOffsetMultiplier = 0.0f;
    float _angleThreshold = 0.0f;
    Ref<Rigidbody> _ballConnectRB;
    Ref<SplineFollower> _splineFollower;
    Ref<GameObject> _ballTemplate;
    std::vector<Ref<GameObject>> _activeBalls;
    Ref<AnchorPositionData> _anchorPositionData;
    Ref<BoxCollider> _boxCollider;
    Ref<CameraTargetGroup> _vantageTarget;
    int _startingBallCount = 0;
    float _offset = 0.0f;
    Ref<Transform> _holderTransform;
    Ref<Transform> _bendFollowerA;
    Ref<Transform> _bendFollowerB;
    Ref<ParticleEffect> _speedLineParticle;
    Ref<GameObject> bendRefObjectA;
    Ref<GameObject> bendRefObjectB;
    bool _ballInOpenHole = false;
};
