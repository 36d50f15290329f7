#pragma once
#include <limits>

#include "platform/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"

class Rigidbody;
struct JointState;

/// Whether a joint axis is held at the rest position, kept within a limit or left free.
enum class ConfigurableJointMotion { Locked, Limited, Free };

template <>
struct EnumNames<ConfigurableJointMotion> {
    static constexpr std::pair<const char*, ConfigurableJointMotion> names[] = {
        {"Locked", ConfigurableJointMotion::Locked},
        {"Limited", ConfigurableJointMotion::Limited},
        {"Free", ConfigurableJointMotion::Free},
    };
};

/// A spring that pulls a joint axis toward its target: force = positionSpring × distance −
/// positionDamper × speed, at most maximumForce (the largest float means no cap).
struct JointDrive {
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    float maximumForce = std::numeric_limits<float>::max();
    friend bool operator==(const JointDrive&, const JointDrive&) = default;
};

/// A limit distance (units, or degrees for angular limits) with its bounce.
struct SoftJointLimit {
    float limit = 0.0f;
    float bounciness = 0.0f;
    float contactDistance = 0.0f;
    friend bool operator==(const SoftJointLimit&, const SoftJointLimit&) = default;
};

/// Stored as {"positionSpring": 200, "positionDamper": 0, "maximumForce": 3.4028235e38}; missing
/// keys keep their defaults.
template <>
struct FieldCodec<JointDrive> : FieldCodecBase<JointDrive> {
    static const char* Name() { return "joint drive"; }
    static void Read(const Json& j, JointDrive& v, ReadContext& ctx);
    static Json Write(const JointDrive& v);
};

/// Stored as {"limit": 0.5, "bounciness": 0, "contactDistance": 0}; missing keys keep their defaults.
template <>
struct FieldCodec<SoftJointLimit> : FieldCodecBase<SoftJointLimit> {
    static const char* Name() { return "joint limit"; }
    static void Read(const Json& j, SoftJointLimit& v, ReadContext& ctx);
    static Json Write(const SoftJointLimit& v);
};

/// A six-axis joint from this object's Rigidbody to `connectedBody` (or to a fixed point in the
/// world when that is empty). The joint frame sits at `anchor` (local to this object) with its
/// x axis along `axis` and its y axis along `secondaryAxis`; its rest pose is the pose of the two
/// bodies when the joint is first built (at the next physics step after a change).
///
/// The linear drives pull this body's anchor toward the connected anchor plus targetPosition
/// (joint frame). Rewriting a drive every frame is cheap: it never rebuilds the joint.
///
/// When the force (or torque) the joint carries in one step exceeds breakForce (breakTorque),
/// the joint stops acting at once, OnJointBreak(force) goes to the components of this object
/// after the step, and then this component is destroyed.
class ConfigurableJoint final : public Component {
public:
    ConfigurableJoint();
    ~ConfigurableJoint() override;
    static void Reflect(Fields<ConfigurableJoint>& f);

    Ref<Rigidbody> connectedBody() const { return connectedBody_; }
    void setConnectedBody(Rigidbody* body);
    glm::vec3 anchor() const { return anchor_; }
    void setAnchor(const glm::vec3& local);
    /// In the connected body's local space, or world space without a connected body. With
    /// autoConfigureConnectedAnchor on, it is computed when the joint is built so that the
    /// anchors meet, and can be read back from then on.
    glm::vec3 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(const glm::vec3& anchor);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void setAutoConfigureConnectedAnchor(bool automatic);
    glm::vec3 axis() const { return axis_; }
    void setAxis(const glm::vec3& local);
    glm::vec3 secondaryAxis() const { return secondaryAxis_; }
    void setSecondaryAxis(const glm::vec3& local);

    ConfigurableJointMotion xMotion() const { return xMotion_; }
    void setXMotion(ConfigurableJointMotion m);
    ConfigurableJointMotion yMotion() const { return yMotion_; }
    void setYMotion(ConfigurableJointMotion m);
    ConfigurableJointMotion zMotion() const { return zMotion_; }
    void setZMotion(ConfigurableJointMotion m);
    ConfigurableJointMotion angularXMotion() const { return angularXMotion_; }
    void setAngularXMotion(ConfigurableJointMotion m);
    ConfigurableJointMotion angularYMotion() const { return angularYMotion_; }
    void setAngularYMotion(ConfigurableJointMotion m);
    ConfigurableJointMotion angularZMotion() const { return angularZMotion_; }
    void setAngularZMotion(ConfigurableJointMotion m);

    /// Half-width of the allowed range on each Limited linear axis (a box, not a sphere).
    SoftJointLimit linearLimit() const { return linearLimit_; }
    void setLinearLimit(const SoftJointLimit& limit);
    /// Angular limits in degrees: x from low to high, y and z symmetric (y below 89°).
    SoftJointLimit lowAngularXLimit() const { return lowAngularXLimit_; }
    void setLowAngularXLimit(const SoftJointLimit& limit);
    SoftJointLimit highAngularXLimit() const { return highAngularXLimit_; }
    void setHighAngularXLimit(const SoftJointLimit& limit);
    SoftJointLimit angularYLimit() const { return angularYLimit_; }
    void setAngularYLimit(const SoftJointLimit& limit);
    SoftJointLimit angularZLimit() const { return angularZLimit_; }
    void setAngularZLimit(const SoftJointLimit& limit);

    /// Drives along the joint's x, y and z axes. NaN or negative values become 0 (NaN with an error).
    JointDrive xDrive() const { return xDrive_; }
    void setXDrive(const JointDrive& drive) { SetDrive(0, drive); }
    JointDrive yDrive() const { return yDrive_; }
    void setYDrive(const JointDrive& drive) { SetDrive(1, drive); }
    JointDrive zDrive() const { return zDrive_; }
    void setZDrive(const JointDrive& drive) { SetDrive(2, drive); }
    /// Offset of the anchor from the connected anchor that the drives aim at, in the joint frame.
    glm::vec3 targetPosition() const { return targetPosition_; }
    void setTargetPosition(const glm::vec3& target);

    /// Newtons / newton-metres; infinity (the default) never breaks. NaN counts as infinity.
    float breakForce() const { return breakForce_; }
    void setBreakForce(float force);
    float breakTorque() const { return breakTorque_; }
    void setBreakTorque(float torque);
    /// Whether the two connected bodies collide with each other (off by default).
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool enable);

    /// Force and torque the joint applied to this body in the last step (zero when not acting).
    glm::vec3 currentForce() const;
    glm::vec3 currentTorque() const;
    /// True once the joint has broken (until the component is destroyed after the notice).
    bool isBroken() const { return broken_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void SetDrive(int axis, const JointDrive& drive);
    void Rebuild();
    const JointDrive& Drive(int axis) const { return axis == 0 ? xDrive_ : axis == 1 ? yDrive_ : zDrive_; }
    JointDrive& Drive(int axis) { return axis == 0 ? xDrive_ : axis == 1 ? yDrive_ : zDrive_; }

    Ref<Rigidbody> connectedBody_;
    glm::vec3 anchor_{0.0f};
    glm::vec3 connectedAnchor_{0.0f};
    bool autoConfigureConnectedAnchor_ = true;
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    glm::vec3 secondaryAxis_{0.0f, 1.0f, 0.0f};
    ConfigurableJointMotion xMotion_ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion_ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion_ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion_ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion_ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion_ = ConfigurableJointMotion::Free;
    SoftJointLimit linearLimit_;
    SoftJointLimit lowAngularXLimit_;
    SoftJointLimit highAngularXLimit_;
    SoftJointLimit angularYLimit_;
    SoftJointLimit angularZLimit_;
    JointDrive xDrive_, yDrive_, zDrive_;
    glm::vec3 targetPosition_{0.0f};
    float breakForce_ = std::numeric_limits<float>::infinity();
    float breakTorque_ = std::numeric_limits<float>::infinity();
    bool enableCollision_ = false;
    bool broken_ = false;
    JointState* state_ = nullptr;
};
