#include "chain/Balls.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "chain/GameController.h"
#include "chain/KillHeight.h"
#include "flow/EventManager.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/loop/Time.h"
#include "platform/objects/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/scenes/SceneObjects.h"
#include "platform/spline/SplineMesh.h"

BALLCHAIN_COMPONENT(Balls);

namespace {
constexpr float kLargestForce = std::numeric_limits<float>::max();  // 3.4028235e38
// The detached pop effect has played out well before this; nothing else would remove it.
constexpr float kDeathEffectLifetime = 3.0f;

constexpr float kTrackCheckReach = 10.0f;

bool IsTrack(const Collider& collider) { return collider.GetComponent<SplineMesh>() != nullptr; }

// Whether the nearest collider straight above `from` is the track's. The track stands still,
// and most balls have none of it above them: asking first whether any still track is on the ray
// at all spares those the full cast past the other balls.
bool TrackAbove(const glm::vec3& from) {
    if (!Physics::StillColliderOnRay(from, Math::Up, kTrackCheckReach, IsTrack)) return false;
    RaycastHit hit;
    return Physics::Raycast(from, Math::Up, kTrackCheckReach, hit) && hit.collider && IsTrack(*hit.collider);
}

std::string FloatText(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}
}  // namespace

void Balls::Reflect(Fields<Balls>& f) {
    f.Field("_model", &Balls::_model)
        .Field("_rotateAngle", &Balls::_rotateAngle)
        .Field("_ballMaterials", &Balls::_ballMaterials)
        .Field("_ballMeshRenderer", &Balls::_ballMeshRenderer)
        .Field("_deathParticle", &Balls::_deathParticle);
}

void Balls::ValidateLoaded() const {
    if (!GetComponent<ConfigurableJoint>()) throw DataError("a ball needs a ConfigurableJoint on its own object");
    if (_ballMaterials.empty()) throw DataError("a ball needs at least one material in '_ballMaterials'");
}

void Balls::Awake() {
    if (_ballMaterials.empty()) throw std::runtime_error("a ball needs at least one material in '_ballMaterials'");
    const int pick = Random::Range(0, static_cast<int>(_ballMaterials.size()));
    _ballMeshRenderer->setMaterial(_ballMaterials[static_cast<std::size_t>(pick)].get());
    _deathParticle->setStartColor(_ballMeshRenderer->material().GetColor(Material::MainColor));

    _vantageTargetGroup = FindObjectOfType<CameraTargetGroup>();
    _vantageTargetGroup->AddMember(transform(), 1.0f, 1.0f);

    rb = GetComponent<Rigidbody>();
    _configurableJoint = GetComponent<ConfigurableJoint>();
    _yDriveSpringCached = _configurableJoint->yDrive().positionSpring;
    _currentyDrive.maximumForce = kLargestForce;
    _zDriveSpringCached = _configurableJoint->zDrive().positionSpring;
    _currentzDrive.maximumForce = kLargestForce;
}

void Balls::OnEnable() {
    EventManager::OnSpeedChanges.Add<&Balls::ChangeJointSpring>(this);
    EventManager::OnGameOver.Add<&Balls::EndGame>(this);
}

void Balls::OnDisable() {
    EventManager::OnSpeedChanges.Remove<&Balls::ChangeJointSpring>(this);
    EventManager::OnGameOver.Remove<&Balls::EndGame>(this);
}

void Balls::Start() { StartCoroutine(CO_CheckUnderGround()); }

void Balls::ChangeJointSpring(float normalizedSpeed, float normalizedInput) {
    ConfigurableJoint* joint = _configurableJoint.get();
    if (!joint || joint->isBroken()) return;
    // The springs follow the speed and the input, which hold still for most frames: what the
    // joint was last given it still has (nothing else sets a ball's drives).
    const float ySpring = _yDriveSpringCached * normalizedInput, zSpring = _zDriveSpringCached * normalizedSpeed;
    if (!_drivesSent || ySpring != _currentyDrive.positionSpring) {
        _currentyDrive.positionSpring = ySpring;
        joint->setYDrive(_currentyDrive);
    }
    if (!_drivesSent || zSpring != _currentzDrive.positionSpring) {
        _currentzDrive.positionSpring = zSpring;
        joint->setZDrive(_currentzDrive);
    }
    _drivesSent = true;

    if (!GameController::instance->inputOpen) {
        // Spins the model about its own backward axis, where it is.
        const float r = Random::value();
        _model->Rotate(-Math::Forward, (1.0f - normalizedSpeed) * _rotateAngle * r * Time::deltaTime());
    }
}

Routine Balls::CO_CheckUnderGround() {
    int counter = 3;
    for (;;) {
        if (KillHeight::Below(transform().position().y)) {
            PopDeath();
            co_return;
        }
        if (TrackAbove(transform().position())) {
            // Starting at 3 and popping at 2 or less: the first sighting of the track pops.
            if (--counter <= 2) {
                PopDeath();
                co_return;
            }
        } else {
            counter = 3;
        }
        co_await WaitForSeconds(0.1f);
    }
}

void Balls::OnJointBreak(float breakForce) {
    EventManager::OnSpeedChanges.Remove<&Balls::ChangeJointSpring>(this);
    Log::Info(" Joint broken!, force: " + FloatText(breakForce) + "Object " + gameObject().name());
}

void Balls::PopDeath() {
    _deathParticle->transform().SetParent(nullptr, true);
    _deathParticle->Play();
    Destroy(_deathParticle->gameObject(), kDeathEffectLifetime);
    _vantageTargetGroup->RemoveMember(transform());
    AnnounceDeath();
    Destroy(gameObject());
}

void Balls::AnnounceDeath() {
    if (_deathAnnounced) return;
    _deathAnnounced = true;
    EventManager::BallDeath(gameObject());
}

void Balls::ReleaseJoint() {
    // A released ball bouncing out of the chain's box again is already on its way out.
    if (_deathAnnounced) return;
    DestroyJoint();
    rb->setDrag(0.0f);
    _vantageTargetGroup->RemoveMember(transform());
    Destroy(gameObject(), 2.0f);
    AnnounceDeath();
}

void Balls::EndGameDeath() {
    if (_deathAnnounced) return;
    _deathAnnounced = true;
    EventManager::EndGameBallDeath(gameObject());
    Destroy(gameObject());
}

void Balls::EndGame() {
    DestroyJoint();
    rb->setDrag(0.8f);
    Invoke(&Balls::DelayedDrag, 2.0f);
    rb->AddForce(5.0f * GameController::instance->transform().forward(), ForceMode::Impulse);
}

void Balls::DelayedDrag() { rb->setDrag(0.0f); }

void Balls::DestroyJoint() {
    // Destruction waits for the end of the frame; disabling takes the joint out of the world now,
    // so a physics step later in this frame no longer pulls the ball. A joint already gone
    // (broken, or released before) needs nothing.
    ConfigurableJoint* joint = _configurableJoint.get();
    if (!joint) return;
    joint->setEnabled(false);
    Destroy(*joint);
}
