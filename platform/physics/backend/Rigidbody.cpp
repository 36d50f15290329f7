// The Rigidbody component over a Bullet rigid body.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/Log.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/backend/Convert.h"
#include "platform/physics/backend/World.h"
#include "platform/scenes/Reflection.h"

// Holds a body's settings and, while enabled, drives the Bullet body that PhysicsWorld keeps
// behind state_. OnEnable makes that state and OnDisable or the destructor gives it up; with no
// state the setters still store their values, which the next AddBody starts from. Settings that
// shape the body mark it dirty for the next flush, while drag, velocities, forces and torques go
// straight to the live body. RemoveBody copies the velocities back into the fields, so a body that
// is disabled and enabled again goes on at the speed it had.
BALLCHAIN_COMPONENT(Rigidbody);

namespace {
// Bullet takes a mass of 0 to mean a body that never moves, so the floor stays above it.
constexpr float kMinMass = 1e-7f;
constexpr float kMaxMass = 1e9f;
}  // namespace

Rigidbody::Rigidbody() = default;

// After OnDisable state_ is already null and there is nothing to do; otherwise true tells
// RemoveBody not to walk the object's component list.
Rigidbody::~Rigidbody() {
    if (state_) PhysicsWorld::Get().RemoveBody(*this, true);
}

void Rigidbody::Reflect(Fields<Rigidbody>& f) {
    f.Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("constraints", &Rigidbody::constraints_);
}

// Reports only; the value is repaired in OnEnable. A NaN fails both comparisons and so is reported
// too.
void Rigidbody::Audit(std::vector<std::string>& problems) const {
    if (mass_ >= kMinMass && mass_ <= kMaxMass) return;
    std::ostringstream problem;
    problem << "field 'mass': " << mass_ << " kg is not a mass a body can have (1e-7 to 1e9)";
    problems.push_back(problem.str());
}

void Rigidbody::OnEnable() {
    // Values from data files arrive unchecked; the same rules as the setters apply.
    if (!std::isfinite(mass_) || mass_ < kMinMass) {
        Log::Error(describe() + ": mass " + std::to_string(mass_) + " is not usable; using 1e-7 or more");
        // A finite value that is too small, such as 0 or -5, becomes 1e-7; NaN and infinity give
        // no hint of a size and become 1 kg.
        mass_ = std::isfinite(mass_) ? kMinMass : 1.0f;
    }
    mass_ = std::min(mass_, kMaxMass);
    // Written as a negated test so that NaN, which fails every comparison, becomes 0 as well.
    // Infinite drag passes and ends up as full damping.
    if (!(drag_ >= 0.0f)) drag_ = 0.0f;
    if (!(angularDrag_ >= 0.0f)) angularDrag_ = 0.0f;
    // Comes last because AddBody reads mass_ and the stored velocities while it builds the body.
    PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody::OnDisable() { PhysicsWorld::Get().RemoveBody(*this, gameObject().beingDestroyed()); }

namespace {
// With no state there is nothing to mark: the value waits in its field, and AddBody marks each new
// body dirty.
void Refresh(BodyState* s) {
    if (s) PhysicsWorld::Get().MarkBody(*s);
}
}  // namespace

void Rigidbody::setMass(float kilograms) {
    if (!std::isfinite(kilograms)) return Log::Error(describe() + ": mass must be finite; it stays as it was");
    const float m = std::clamp(kilograms, kMinMass, kMaxMass);
    if (m == mass_) return;
    // Must run before mass_ is overwritten, since it needs the old mass: going from 2 kg to 6 kg
    // turns moments of (1, 1, 1) into (3, 3, 3).
    if (hasCustomInertia_ && mass_ > 0.0f) customInertia_ *= m / mass_;  // the inertia scales with the mass
    mass_ = m;
    Refresh(state_);
}

void Rigidbody::setDrag(float drag) {
    // std::max would hand a NaN first argument straight back, so it has to be turned away here.
    if (std::isnan(drag)) return Log::Error(describe() + ": drag must be a number; it stays as it was");
    drag_ = std::max(drag, 0.0f);
    if (state_) PhysicsWorld::Get().UpdateDamping(*state_);
}

void Rigidbody::setAngularDrag(float drag) {
    if (std::isnan(drag)) return Log::Error(describe() + ": angular drag must be a number; it stays as it was");
    angularDrag_ = std::max(drag, 0.0f);
    if (state_) PhysicsWorld::Get().UpdateDamping(*state_);
}

void Rigidbody::setUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    Refresh(state_);
}

void Rigidbody::setIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    // Both copies are cleared, here and in Bullet below, because velocity() reads the body while
    // there is one and the field when there is not.
    velocity_ = angularVelocity_ = glm::vec3(0.0f);
    if (state_) {
        state_->body->setLinearVelocity(btVector3(0, 0, 0));
        state_->body->setAngularVelocity(btVector3(0, 0, 0));
        // Start kinematic motion from where the body is now.
        state_->motion.target = state_->body->getWorldTransform();
    }
    Refresh(state_);
}

void Rigidbody::setConstraints(int flags) {
    constraints_ = flags;
    Refresh(state_);
}

glm::vec3 Rigidbody::velocity() const { return state_ ? bt::V(state_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(const glm::vec3& v) {
    if (!bt::Finite(v)) return Log::Error(describe() + ": velocity must be finite; it stays as it was");
    velocity_ = v;
    // setLinearVelocity does not apply the linear factor itself, so it is multiplied in: (3, 4, 0)
    // with a factor of (1, 0, 1) sets (3, 0, 0).
    if (state_ && !isKinematic_) state_->body->setLinearVelocity(bt::V(v) * state_->body->getLinearFactor());
}

glm::vec3 Rigidbody::angularVelocity() const {
    return state_ ? bt::V(state_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    if (!bt::Finite(w)) return Log::Error(describe() + ": angular velocity must be finite; it stays as it was");
    angularVelocity_ = w;
    if (state_ && !isKinematic_) state_->body->setAngularVelocity(bt::V(w) * state_->body->getAngularFactor());
}

glm::vec3 Rigidbody::inertiaTensor() const {
    if (hasCustomInertia_) return customInertia_;
    if (!state_) return glm::vec3(1.0f);
    // Changes still waiting are built first, so the answer matches the colliders and settings as
    // they are now.
    PhysicsWorld::Get().Flush();
    return bt::V(state_->autoInertia);
}

void Rigidbody::setInertiaTensor(const glm::vec3& moments) {
    if (!bt::Finite(moments) || moments.x < 0 || moments.y < 0 || moments.z < 0)
        return Log::Error(describe() + ": the inertia tensor must be finite and not negative; it stays as it was");
    // Equality counts only against an earlier custom value; setting moments equal to the automatic
    // ones still fixes them as custom.
    if (hasCustomInertia_ && moments == customInertia_) return;
    customInertia_ = moments;
    hasCustomInertia_ = true;
    Refresh(state_);
}

void Rigidbody::setInertiaTensorRotation(const glm::quat& rotation) {
    // A quaternion of almost no length has no direction to normalize, so it is refused before the
    // division.
    if (!bt::Finite(rotation) || glm::length(rotation) < 1e-6f)
        return Log::Error(describe() + ": the inertia tensor rotation must be a finite rotation; it stays as it was");
    const glm::quat q = glm::normalize(rotation);
    if (q == inertiaRotation_) return;
    inertiaRotation_ = q;
    Refresh(state_);
}

void Rigidbody::ResetInertiaTensor() {
    hasCustomInertia_ = false;
    inertiaRotation_ = glm::quat(1, 0, 0, 0);
    Refresh(state_);
}

glm::vec3 Rigidbody::centerOfMass() const {
    if (hasCustomCenterOfMass_) return customCenterOfMass_;
    if (!state_) return glm::vec3(0.0f);
    PhysicsWorld::Get().Flush();
    return state_->autoCenter;
}

void Rigidbody::setCenterOfMass(const glm::vec3& local) {
    if (!bt::Finite(local)) return Log::Error(describe() + ": the centre of mass must be finite; it stays as it was");
    if (hasCustomCenterOfMass_ && local == customCenterOfMass_) return;
    // autoCenter is current only while no rebuild is pending, hence the dirty test. The centre
    // still becomes custom, so centerOfMass() returns this value from then on.
    if (!hasCustomCenterOfMass_ && state_ && !state_->dirty && local == state_->autoCenter) {
        hasCustomCenterOfMass_ = true;
        customCenterOfMass_ = local;
        return;  // same place: nothing to rebuild
    }
    customCenterOfMass_ = local;
    hasCustomCenterOfMass_ = true;
    Refresh(state_);
}

void Rigidbody::ResetCenterOfMass() {
    hasCustomCenterOfMass_ = false;
    Refresh(state_);
}

glm::vec3 Rigidbody::worldCenterOfMass() const { return transform().TransformPoint(centerOfMass()); }

glm::vec3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::setPosition(const glm::vec3& p) {
    if (!bt::Finite(p)) return Log::Error(describe() + ": position must be finite; it stays as it was");
    transform().setPosition(p);
}
glm::quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::setRotation(const glm::quat& q) {
    if (!bt::Finite(q)) return Log::Error(describe() + ": rotation must be finite; it stays as it was");
    transform().setRotation(q);
}

// With a body, the target is only noted in its state and the transform is left alone; a second
// call before it is used replaces the first. Without one, the transform moves at once.
void Rigidbody::MovePosition(const glm::vec3& p) {
    if (!bt::Finite(p)) return Log::Error(describe() + ": MovePosition needs a finite position");
    if (!state_) return transform().setPosition(p);
    state_->movePosition = p;
    state_->hasMovePosition = true;
}

void Rigidbody::MoveRotation(const glm::quat& q) {
    if (!bt::Finite(q)) return Log::Error(describe() + ": MoveRotation needs a finite rotation");
    if (!state_) return transform().setRotation(q);
    state_->moveRotation = glm::normalize(q);
    state_->hasMoveRotation = true;
}

// For a 2 kg body and a vector of (6, 0, 0): Force gives an acceleration of 3, Acceleration
// applies a force of 12 and gives 6, Impulse adds 3 to the velocity at once and VelocityChange
// adds 6.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!bt::Finite(force)) return Log::Error(describe() + ": AddForce needs a finite vector; nothing was applied");
    if (!state_ || isKinematic_) return;
    btRigidBody& b = *state_->body;
    const btVector3 f = bt::V(force);
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            b.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity((b.getLinearVelocity() + f) * b.getLinearFactor());
            break;
    }
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    if (!bt::Finite(force) || !bt::Finite(position))
        return Log::Error(describe() + ": AddForceAtPosition needs finite vectors; nothing was applied");
    if (!state_ || isKinematic_) return;
    AddForce(force, mode);
    // The lever arm starts at the centre of mass, not the object's origin: a force of (0, 10, 0)
    // applied 2 along x from it gives a torque of (0, 0, 20).
    const glm::vec3 arm = position - bt::V(state_->body->getCenterOfMassPosition());
    AddTorque(glm::cross(arm, force), mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!bt::Finite(torque)) return Log::Error(describe() + ": AddTorque needs a finite vector; nothing was applied");
    if (!state_ || isKinematic_) return;
    btRigidBody& b = *state_->body;
    const btVector3 t = bt::V(torque);
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(t);
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Mass-free modes: scale by the inertia so every body turns alike.
            const btVector3 local = b.getWorldTransform().getBasis().transpose() * t;
            const btVector3 inv = b.getInvInertiaDiagLocal();
            // An inverse of 0 marks an axis that cannot turn, and its moment is taken as 0 to
            // avoid dividing by it. An inverse of 0.5 gives a moment of 2, so asking for 3 applies
            // 6, which Bullet halves back to 3.
            const btVector3 moments(inv.x() ? 1 / inv.x() : 0, inv.y() ? 1 / inv.y() : 0, inv.z() ? 1 / inv.z() : 0);
            const btVector3 scaled = b.getWorldTransform().getBasis() * (local * moments);
            if (mode == ForceMode::Acceleration)
                b.applyTorque(scaled);
            else
                b.applyTorqueImpulse(scaled);
            break;
        }
    }
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
    if (!state_) return velocity_ + glm::cross(angularVelocity_, worldPoint - worldCenterOfMass());
    const btRigidBody& b = *state_->body;
    // Despite its name, Bullet's call takes an offset from the centre of mass in world axes and
    // returns v + w x offset: a spin of (0, 0, 2) adds (0, 2, 0) at an offset of (1, 0, 0).
    return bt::V(b.getVelocityInLocalPoint(bt::V(worldPoint) - b.getCenterOfMassPosition()));
}
