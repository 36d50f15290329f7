/*
 * Drives an object's local pose as a closed-form function of accumulated motion time, so rounding
 * in one step's pose never feeds the next. The first physics step records the rest pose and looks
 * up the body; that step and later ones advance the clock, derive displacement, rate and
 * acceleration from it, and write the pose as rest pose plus displacement. Once the body is found
 * not to be kinematic, stepping ends for good. PoseAt applies the same rest-pose formula to any
 * displacement without moving the object.
 */
#include "platform/motion/PeriodicMotion.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/loop/Time.h"
#include "platform/objects/Transform.h"

BALLCHAIN_COMPONENT(PeriodicMotion);

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

void PeriodicMotion::Reflect(Fields<PeriodicMotion>& f) {
    f.Field("mode", &PeriodicMotion::mode_)
        .Field("axis", &PeriodicMotion::axis_)
        .Field("amplitude", &PeriodicMotion::amplitude_)
        .Field("period", &PeriodicMotion::period_)
        .Field("phase", &PeriodicMotion::phase_);
}

void PeriodicMotion::ValidateLoaded() const {
    // Advance divides by the period, so zero must be refused; the negated test also catches NaN.
    if (!(std::isfinite(period_) && period_ > 0.0f)) throw FieldError("period", "must be a number of seconds above 0");
    if (!(std::isfinite(amplitude_) && amplitude_ >= 0.0f))
        throw FieldError("amplitude", std::string("must be a finite number of ") +
                                          (mode_ == MotionMode::Slide ? "metres" : "degrees") + ", 0 or more");
    if (!std::isfinite(phase_)) throw FieldError("phase", "must be a finite fraction of the period");
    if (!(std::isfinite(axis_.x) && std::isfinite(axis_.y) && std::isfinite(axis_.z)) || glm::length(axis_) < 1e-6f)
        throw FieldError("axis", "must be a finite direction, not (0, 0, 0)");
}

glm::vec3 PeriodicMotion::LocalAxis() const { return glm::normalize(axis_); }

void PeriodicMotion::FixedUpdate() {
    if (stopped_) return;
    if (!driving_) {
        // The rest pose is the one the piece has when play starts, after whatever placed it at
        // creation (a path positioner, a level script).
        restPosition_ = transform().localPosition();
        restRotation_ = transform().localRotation();
        body_ = GetComponent<Rigidbody>();
        driving_ = true;
    }
    // Without a body the motion simply goes on. The displacement keeps its last value here, while
    // the rates drop to 0.
    if (body_ && !body_->isKinematic()) {
        stopped_ = true;  // knocked free: physics moves it from here on
        rate_ = acceleration_ = 0.0f;
        return;
    }
    Advance(Time::fixedDeltaTime());
}

void PeriodicMotion::Advance(double seconds) {
    // Checked again here: a value set from code never reaches the transform as NaN.
    if (!(std::isfinite(period_) && period_ > 0.0f && std::isfinite(amplitude_) && std::isfinite(phase_))) return;
    // Finite components can still overflow the length: 1e30 squared exceeds the float range.
    if (glm::length(axis_) < 1e-6f || !std::isfinite(glm::length(axis_))) return;
    clock_ += seconds;
    const double omega = kTwoPi / double(period_);
    // With period 3 and phase 0.25, a clock of 0.75 gives half a cycle: a Slide of 2.2 is at 0,
    // moving at about -4.6 per second.
    const double angle = omega * clock_ + kTwoPi * double(phase_);
    if (mode_ == MotionMode::Spin) {
        // Wrapping in double before the cast keeps the angle precise however long the piece has
        // spun.
        displacement_ = static_cast<float>(std::fmod(angle, kTwoPi) * 57.29577951308232);
        rate_ = static_cast<float>(360.0 / double(period_));
        acceleration_ = 0.0f;
    } else {
        const double a = amplitude_;
        displacement_ = static_cast<float>(a * std::sin(angle));
        rate_ = static_cast<float>(a * omega * std::cos(angle));
        acceleration_ = static_cast<float>(-a * omega * omega * std::sin(angle));
    }
    if (mode_ == MotionMode::Slide) {
        // The rest rotation turns the object's own axis into its parent's space, where local
        // positions are measured.
        transform().setLocalPosition(restPosition_ + restRotation_ * (LocalAxis() * displacement_));
        transform().setLocalRotation(restRotation_);
    } else {
        transform().setLocalPosition(restPosition_);
        transform().setLocalRotation(restRotation_ * Math::AngleAxis(displacement_, LocalAxis()));
    }
}

glm::mat4 PeriodicMotion::PoseAt(float displacement) const {
    // Before the first step there is no recorded rest pose to build on.
    if (!std::isfinite(displacement) || !driving_) return transform().localToWorldMatrix();
    glm::vec3 position = restPosition_;
    glm::quat rotation = restRotation_;
    if (mode_ == MotionMode::Slide)
        position += restRotation_ * (LocalAxis() * displacement);
    else
        rotation = restRotation_ * Math::AngleAxis(displacement, LocalAxis());
    // Scale applies first, then rotation, then translation, so the scale doesn't stretch the
    // displacement.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
                            glm::scale(glm::mat4(1.0f), transform().localScale());
    const Transform* parent = transform().parent();
    return parent ? parent->localToWorldMatrix() * local : local;
}
