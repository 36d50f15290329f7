#pragma once
#include "platform/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenes/Reflection.h"

/// How a PeriodicMotion moves its object.
enum class MotionMode { Swing, Spin, Slide };
template <>
struct EnumNames<MotionMode> {
    static constexpr std::pair<const char*, MotionMode> names[] = {
        {"Swing", MotionMode::Swing}, {"Spin", MotionMode::Spin}, {"Slide", MotionMode::Slide}};
};

/// Moves its object about the pose it has when play starts, once per `period` seconds of game
/// time: Swing turns it to and fro by up to `amplitude` degrees about `axis`, Spin turns it a
/// full turn about `axis`, Slide moves it to and fro by up to `amplitude` metres along `axis`.
/// The axis is in the object's own space, so a piece turned to the track slides across it with
/// axis (1, 0, 0). Swing and Slide follow a sine; `phase` (0..1) is where in its cycle the
/// piece starts.
///
/// A kinematic body on the object is moved through the physics step (things it meets are
/// pushed); once that body turns dynamic (the piece was knocked free) the motion stops for
/// good and physics has the piece. Standing time (time scale 0) stands the motion too.
///
/// Scene files: {"type": "PeriodicMotion", "mode": "Slide", "axis": [1, 0, 0],
///               "amplitude": 2.2, "period": 3, "phase": 0.25}.
class PeriodicMotion final : public Component {
public:
    static void Reflect(Fields<PeriodicMotion>& f);

    MotionMode mode() const { return mode_; }
    /// The piece's displacement from its rest pose now: degrees (Swing; Spin: the angle turned
    /// in 0..360) or metres (Slide).
    float displacement() const { return displacement_; }
    /// How fast the displacement changes now, per second.
    float rate() const { return rate_; }
    /// How fast the rate changes now, per second.
    float acceleration() const { return acceleration_; }
    /// False once the piece was knocked free (or before play moved it).
    bool driving() const { return driving_ && !stopped_; }

    /// The world pose of the object were its displacement `displacement` (in the units of
    /// displacement()), its rest pose and parent as they are now; a non-finite value gives the
    /// current pose.
    glm::mat4 PoseAt(float displacement) const;

protected:
    void FixedUpdate() override;
    void ValidateLoaded() const override;

private:
    void Advance(double seconds);
    glm::vec3 LocalAxis() const;

    MotionMode mode_ = MotionMode::Swing;
    glm::vec3 axis_{0.0f, 1.0f, 0.0f};
    float amplitude_ = 30.0f;
    float period_ = 2.0f;
    float phase_ = 0.0f;

    bool driving_ = false;  // the rest pose is taken
    bool stopped_ = false;  // knocked free
    double clock_ = 0.0;    // game seconds of motion
    glm::vec3 restPosition_{0.0f};
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float displacement_ = 0.0f, rate_ = 0.0f, acceleration_ = 0.0f;
    Ref<Rigidbody> body_;
};
