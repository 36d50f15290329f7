#pragma once
#include "platform/Math.h"
#include "platform/objects/Component.h"

struct BodyState;

/// How AddForce and AddTorque apply their vector.
enum class ForceMode {
    Force,           ///< newtons, spread over the next physics step (mass matters)
    Acceleration,    ///< m/s², spread over the next physics step (mass ignored)
    Impulse,         ///< N·s, applied at once (mass matters)
    VelocityChange,  ///< m/s, applied at once (mass ignored)
};

/// Axes a body may not move along or turn about (bit flags, combine with |).
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 1 << 1;
inline constexpr int FreezePositionY = 1 << 2;
inline constexpr int FreezePositionZ = 1 << 3;
inline constexpr int FreezeRotationX = 1 << 4;
inline constexpr int FreezeRotationY = 1 << 5;
inline constexpr int FreezeRotationZ = 1 << 6;
inline constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

/// A simulated body. Its colliders are the enabled colliders on its object and on children that
/// have no body of their own. It joins the physics world when enabled and leaves it when disabled.
///
/// A dynamic body writes its pose to its transform after every physics step; setting the
/// transform from outside (instantiation, teleport) moves the body at the next step. A kinematic
/// body follows its transform (or MovePosition/MoveRotation) at every step and pushes dynamic
/// bodies out of its way; gravity and forces do not act on it.
///
/// Drag: after each step of dt seconds the velocity is multiplied by 1 / (1 + drag * dt), the
/// angular velocity likewise with angularDrag.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;
    static void Reflect(Fields<Rigidbody>& f);

    /// Mass in kilograms; values below 1e-7 (and non-finite ones, with an error) are refused.
    float mass() const { return mass_; }
    void setMass(float kilograms);
    /// A mass a data file gave that the body cannot have (it is changed, with an error, once the
    /// body is enabled).
    void Audit(std::vector<std::string>& problems) const override;
    /// Linear drag per second (see the class comment); negative values become 0.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    /// Switching to dynamic starts the body at rest; switching to kinematic stops it.
    void setIsKinematic(bool kinematic);
    /// Bits of RigidbodyConstraints.
    int constraints() const { return constraints_; }
    void setConstraints(int flags);

    /// Velocity of the centre of mass in world space, m/s. Non-finite values are refused.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    /// Angular velocity in world space, radians per second.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);

    /// Principal moments of inertia (kg·m²) about the centre of mass, in the frame given by
    /// inertiaTensorRotation. Computed from the colliders and the mass until set.
    glm::vec3 inertiaTensor() const;
    void setInertiaTensor(const glm::vec3& moments);
    /// Orientation of the principal axes relative to the body's object.
    glm::quat inertiaTensorRotation() const { return inertiaRotation_; }
    void setInertiaTensorRotation(const glm::quat& rotation);
    /// Goes back to the inertia computed from the colliders.
    void ResetInertiaTensor();
    /// Centre of mass in the object's local space; the centre of the colliders until set.
    glm::vec3 centerOfMass() const;
    void setCenterOfMass(const glm::vec3& local);
    void ResetCenterOfMass();
    /// Centre of mass in world space.
    glm::vec3 worldCenterOfMass() const;

    /// World pose of the body (the transform's, which is written after every step).
    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    /// Moves a kinematic body to `p` during the next step (pushing what is in the way); a dynamic
    /// body is placed there at the next step.
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    /// Applies `force` at the centre of mass (see ForceMode). Ignored on kinematic bodies and on
    /// bodies outside the world; non-finite vectors are refused with an error.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Applies `force` at the world point `position` (adds the matching torque).
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
    /// Applies a torque in world space (N·m, or N·m·s for Impulse).
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// Velocity in world space of the body's material at a world point.
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = RigidbodyConstraints::None;

    // Kept while the body is outside the world, handed to it when it joins.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 customInertia_{0.0f};
    bool hasCustomInertia_ = false;
    glm::quat inertiaRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 customCenterOfMass_{0.0f};
    bool hasCustomCenterOfMass_ = false;

    BodyState* state_ = nullptr;
};
