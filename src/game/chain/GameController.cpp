/*
 * Drives the chain each frame and settles the level from ball deaths. Update turns the hold state
 * into a follow speed and a y-spring multiplier, shifts the holder sideways in bends and, with
 * dynamic springs on, sends both spring factors out as an event that the balls listen to. Deaths
 * come back as events and take the ball off _activeBalls; the list running empty decides win or
 * loss. inputOpen and isGameOver both stop Update, but only isGameOver means that the result is
 * in.
 */
#include "chain/GameController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chain/Balls.h"
#include "flow/EventManager.h"
#include "platform/Random.h"
#include "platform/input/HoldInput.h"
#include "platform/loop/Time.h"
#include "platform/objects/Transform.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/scenes/SceneObjects.h"

BALLCHAIN_COMPONENT(GameController);

void GameController::Reflect(Fields<GameController>& f) {
    f.Header("Speed Settings")
        .Field("_speed", &GameController::_speed)
        .Field("_maxSpeed", &GameController::_maxSpeed)
        .Field("_minSpeed", &GameController::_minSpeed)
        .Field("_acceleration", &GameController::_acceleration)
        .Field("_deceleration", &GameController::_deceleration)
        .Header("Joint Spring Settings")
        .Field("isDynamicSpring", &GameController::isDynamicSpring)
        .Field("_zDriveMinimumMultiplier", &GameController::_zDriveMinimumMultiplier)
        .Field("_springMultiplier", &GameController::_springMultiplier)
        .Field("_yDriveMinMaxValue", &GameController::_yDriveMinMaxValue)
        .Field("_multiplierAcceleration", &GameController::_multiplierAcceleration)
        .Field("_multiplierDeceleration", &GameController::_multiplierDeceleration)
        .Header("Fake Bend Settings")
        .Field("_fakeZOffsetMultiplier", &GameController::_fakeZOffsetMultiplier)
        .Field("_angleThreshold", &GameController::_angleThreshold)
        .Header("Refs")
        .Field("_ballConnectRB", &GameController::_ballConnectRB)
        .Field("normalizedSpeed", &GameController::normalizedSpeed)
        .Field("_ballTemplate", &GameController::_ballTemplate)
        .Field("_activeBalls", &GameController::_activeBalls)
        .Field("_anchorPositionData", &GameController::_anchorPositionData)
        .Field("inputOpen", &GameController::inputOpen, Visibility::Hidden)
        .Field("_vantageTarget", &GameController::_vantageTarget)
        .Field("_startingBallCount", &GameController::_startingBallCount)
        .Field("_offset", &GameController::_offset)
        .Field("_bendFollowerA", &GameController::_bendFollowerA)
        .Field("_bendFollowerB", &GameController::_bendFollowerB)
        .Field("isGameOver", &GameController::isGameOver)
        .Field("_speedLineParticle", &GameController::_speedLineParticle);
}

// Every frame divides the follow speed by `_maxSpeed`: 0 would send NaN into every ball's drive.
void GameController::ValidateLoaded() const {
    // Written as a negated comparison so that NaN is refused along with 0 and negative values;
    // isfinite then refuses infinity.
    if (!(_maxSpeed > 0.0f) || !std::isfinite(_maxSpeed))
        throw FieldError("_maxSpeed", "must be a number above 0 (the speed is divided by it)");
    if (_startingBallCount < 0) throw FieldError("_startingBallCount", "must be 0 or more");
}

void GameController::Awake() {
    instance = this;
    _boxCollider = GetComponent<BoxCollider>();
    // The index belongs to the shared asset and would otherwise carry over from an earlier scene.
    _anchorPositionData->SetCurrentIndex(0);
    for (Balls* ball : FindObjectsOfType<Balls>()) _activeBalls.emplace_back(ball->gameObject());
    _splineFollower = GetComponent<SplineFollower>();
    _speed = _minSpeed;
    _holderTransform = transform().GetChild(0);
}

void GameController::OnEnable() {
    EventManager::OnBallDeath.Add<&GameController::BallDeathLogic>(this);
    EventManager::OnGameOver.Add<&GameController::EndGameBehaviour>(this);
    EventManager::OnEndGameDeath.Add<&GameController::EndGameBallDeathLogic>(this);
    EventManager::OnWin.Add<&GameController::OnWinSetGameOver>(this);
    EventManager::OnLose.Add<&GameController::OnLoseSetGameOver>(this);
}

void GameController::OnDisable() {
    EventManager::OnBallDeath.Remove<&GameController::BallDeathLogic>(this);
    EventManager::OnGameOver.Remove<&GameController::EndGameBehaviour>(this);
    EventManager::OnEndGameDeath.Remove<&GameController::EndGameBallDeathLogic>(this);
    EventManager::OnWin.Remove<&GameController::OnWinSetGameOver>(this);
    EventManager::OnLose.Remove<&GameController::OnLoseSetGameOver>(this);
}

void GameController::Start() {
    AddMultipleBall(_startingBallCount);
    bendRefObjectA = GameObject::Create("BendReferenceA");
    bendRefObjectB = GameObject::Create("BendReferenceB");
}

void GameController::Update() {
    if (inputOpen || isGameOver) return;
    EventManager::PlayerTravel(static_cast<float>(_splineFollower->GetPercent()));

    const bool held = HoldInput::IsHeld();
    const float dt = Time::deltaTime();
    // The step that crosses a speed bound stands; the speed then rests there.
    if (held) {
        if (_speed < _maxSpeed) _speed += _acceleration * dt;
    } else if (_speed > _minSpeed) {
        _speed -= _deceleration * dt;
    }
    // The multiplier may overshoot by one step; the next frame in the same state snaps it back.
    if (held) {
        _springMultiplier = _springMultiplier < _yDriveMinMaxValue.y ? _springMultiplier + _multiplierAcceleration * dt
                                                                     : _yDriveMinMaxValue.y;
    } else {
        _springMultiplier = _springMultiplier > _yDriveMinMaxValue.x ? _springMultiplier - _multiplierDeceleration * dt
                                                                     : _yDriveMinMaxValue.x;
    }

    if (HoldInput::Began())
        _speedLineParticle->Play();
    else if (HoldInput::Ended())
        _speedLineParticle->Stop();

    _splineFollower->setFollowSpeed(_speed);
    // Both handlers that set _maxSpeed to 0 also set inputOpen, so later frames return at the top
    // of Update and never reach this division.
    normalizedSpeed = _splineFollower->followSpeed() / _maxSpeed;

    const float angle = GetAngleBetweenBendFollowers();
    // An angle of 30 with a multiplier of 0.01 at half speed shifts the holder by 0.15; at a
    // standstill there is no shift.
    _offset = angle * _fakeZOffsetMultiplier * normalizedSpeed;
    _holderTransform->setLocalPosition({_offset, 0.0f, 0.0f});

    if (isDynamicSpring) {
        // Falls as the chain speeds up, down to the minimum: at 0.8 of full speed with a minimum
        // of 0.3, 1 - 0.8 = 0.2 becomes 0.3. The floor also catches a speed one step past
        // _maxSpeed, where the difference turns negative. Balls scale their z springs by this
        // value and their y springs by _springMultiplier.
        const float softened =
            std::min(std::max(1.0f - normalizedSpeed, _zDriveMinimumMultiplier), std::numeric_limits<float>::max());
        EventManager::SpeedChangesEvent(softened, _springMultiplier);
    }
}

// Copies each follower's yaw onto a helper object and measures between the helpers' forward
// vectors, so Start must have created both helpers first.
float GameController::GetAngleBetweenBendFollowers() {
    // Only the headings count: pitch and roll of the followers are dropped.
    bendRefObjectA->transform().setRotation(Math::Euler(0.0f, _bendFollowerA->eulerAngles().y, 0.0f));
    bendRefObjectB->transform().setRotation(Math::Euler(0.0f, _bendFollowerB->eulerAngles().y, 0.0f));
    const glm::vec3 fA = bendRefObjectA->transform().forward();
    const glm::vec3 fB = bendRefObjectB->transform().forward();

    const double d = std::sqrt(double(glm::dot(fA, fA)) * double(glm::dot(fB, fB)));
    float angle = 0.0f;
    if (d >= 1e-15) {
        // Rounding can push the cosine of nearly parallel headings just past 1; acos would then
        // give NaN, which would pass the threshold test and reach the holder's position.
        const double cosine = std::clamp(double(glm::dot(fA, fB)) / d, -1.0, 1.0);
        angle = static_cast<float>(std::acos(cosine) * 57.29578);
    }
    if (angle < _angleThreshold) return 0.0f;
    // The arc cosine has no direction, so the sign comes from here: A along (0,0,1) and B along
    // (1,0,0) give 1 and +90 degrees, the two swapped give -1 and -90.
    const float turn = fA.z * fB.x - fA.x * fB.z;  // vertical part of fA x fB
    return turn < 0.0f ? -angle : angle;
}

void GameController::AddMultipleBall(int amount) {
    if (_activeBalls.empty()) return;  // no ball to copy
    StartCoroutine(AddBalls(amount));
}

// The list is checked again after each wait because balls may die in between. The pick uses the
// size at that moment, so balls added earlier in the same run can be copied too.
Routine GameController::AddBalls(int amount) {
    for (int i = 0; i < amount; ++i) {
        co_await NextFrame();
        if (_activeBalls.empty()) co_return;
        const int pick = Random::Range(0, static_cast<int>(_activeBalls.size()));
        AddNewBall(_activeBalls[static_cast<std::size_t>(pick)].get());
    }
}

// Starts the new ball at the reference ball's position with its velocities and mass distribution,
// so it joins already moving with the chain, then ties it to the shared body at an anchor from the
// asset. Both balls must carry a Rigidbody, and the template a ConfigurableJoint.
void GameController::AddNewBall(GameObject* referenceBall) {
    if (!referenceBall) return;
    GameObject& ball = Instantiate(*_ballTemplate, referenceBall->transform().position(), glm::quat(1, 0, 0, 0));

    Ref<Rigidbody> from = referenceBall->GetComponent<Rigidbody>();
    Ref<Rigidbody> to = ball.GetComponent<Rigidbody>();
    to->setVelocity(from->velocity());
    to->setAngularVelocity(from->angularVelocity());
    to->setInertiaTensor(from->inertiaTensor());
    to->setInertiaTensorRotation(from->inertiaTensorRotation());
    to->setCenterOfMass(from->centerOfMass());

    Ref<ConfigurableJoint> joint = ball.GetComponent<ConfigurableJoint>();
    joint->setConnectedBody(_ballConnectRB.get());
    joint->setAutoConfigureConnectedAnchor(false);
    joint->setConnectedAnchor(_anchorPositionData->GetRandomAnchorPosition());

    _activeBalls.emplace_back(ball);
}

void GameController::RemoveBall(GameObject& ball) {
    const auto it = std::find_if(_activeBalls.begin(), _activeBalls.end(),
                                 [&](const Ref<GameObject>& entry) { return entry.get() == &ball; });
    if (it == _activeBalls.end()) return;
    _activeBalls.erase(it);
    // The index follows the number of balls, not which one died: at index 5, the death of any
    // listed ball asks for 4.
    _anchorPositionData->SetCurrentIndex(_anchorPositionData->CurrentIndex() - 1);
}

void GameController::BallDeathLogic(GameObject& dyingBall) {
    RemoveBall(dyingBall);
    if (!_activeBalls.empty()) return;
    _speed = 0.0f;
    _maxSpeed = 0.0f;
    // Update returns early once inputOpen is set and would not pass the 0 on, so the follower is
    // stopped here.
    _splineFollower->setFollowSpeed(0.0f);
    inputOpen = true;
    // A result already given stands: a chain that empties after it is stopped but raises no second
    // one.
    if (isGameOver) return;
    // Score holes pop their balls as ordinary deaths: a chain emptied there has done what the
    // level asks when any of its balls made it into an open hole.
    if (_ballInOpenHole)
        EventManager::WinEvent();
    else
        EventManager::LoseEvent();
}

// Call this before the ball's death is handled: the death takes it off the list, and an unlisted
// ball does not set the flag.
void GameController::BallReachedOpenHole(GameObject& ball) {
    const bool listed = std::any_of(_activeBalls.begin(), _activeBalls.end(),
                                    [&](const Ref<GameObject>& entry) { return entry.get() == &ball; });
    if (listed) _ballInOpenHole = true;
}

// Handles balls spent through Balls::EndGameDeath. When the last one goes this way the level is
// won whatever _ballInOpenHole says, unless a result is already in.
void GameController::EndGameBallDeathLogic(GameObject& dyingBall) {
    RemoveBall(dyingBall);
    if (_activeBalls.empty() && !instance->isGameOver) EventManager::WinEvent();
}

// Leaves isGameOver false because the result is still open: it comes from the later deaths of the
// balls, which Balls::EndGame lets go on the same event.
void GameController::EndGameBehaviour() {
    _vantageTarget->RemoveMember(instance->transform());
    _boxCollider->setEnabled(false);
    inputOpen = true;
    _maxSpeed = 0.0f;
    _minSpeed = 0.0f;
    _speedLineParticle->gameObject().SetActive(false);
}
