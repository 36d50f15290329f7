// ConfigurableJoint over btGeneric6DofSpring2Constraint.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Log.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/backend/Convert.h"
#include "platform/physics/backend/World.h"
#include "platform/scenes/Reflection.h"
#include "platform/scenes/SceneObjects.h"

// Turns a component's joint settings into a Bullet six-axis constraint and keeps the two in step.
// Setters for bodies, anchors, axes, motions and limits mark the joint to be rebuilt, while drives
// go straight into a live constraint. BuildJoint makes the constraint once its bodies have state;
// CheckJoints then compares the loads Bullet reports with the break thresholds and takes an
// overloaded joint down. Joints, bodies and the world remember positions in each other's lists, so
// a removal swaps in the last entry and must correct the position that entry has stored.
BALLCHAIN_COMPONENT(ConfigurableJoint);

namespace {
constexpr float kNoCap = 1e30f;  // drive forces at or above this are not capped

// Solver rows one axis takes up: a limit state of 4 has a row for each side, another nonzero state
// has one, and motor and spring add one each. State 4 with a spring gives 3.
int RowsOf(int limit, bool motor, bool spring) { return (limit == 4 ? 2 : limit != 0 ? 1 : 0) + motor + spring; }

template <class T>
void ReadKeys(const Json& j, T& v, const char* what, std::initializer_list<std::pair<const char*, float T::*>> keys) {
    // Keys left out of the object keep the value v already has; an unknown key is an error, so a
    // misspelt one does not pass unnoticed.
    if (!j.is_object()) field_detail::Fail(std::string("a ") + what + " object", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto key = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return it.key() == k.first; });
        if (key == keys.end()) throw DataError("unknown key '" + it.key() + "' in a " + what);
        try {
            v.*(key->second) = field_detail::ReadFloat(it.value());
        } catch (const DataError& e) {
            // Puts the key in front of the message, so the error tells which number of the object
            // was bad.
            throw DataError(std::string(key->first) + ": " + e.what());
        }
    }
}

Json WriteFloat(float v) { return FieldCodec<float>::Write(v); }
}  // namespace

void FieldCodec<JointDrive>::Read(const Json& j, JointDrive& v, ReadContext&) {
    ReadKeys<JointDrive>(j, v, "joint drive",
                         {{"positionSpring", &JointDrive::positionSpring},
                          {"positionDamper", &JointDrive::positionDamper},
                          {"maximumForce", &JointDrive::maximumForce}});
}
Json FieldCodec<JointDrive>::Write(const JointDrive& v) {
    return Json{{"positionSpring", WriteFloat(v.positionSpring)},
                {"positionDamper", WriteFloat(v.positionDamper)},
                {"maximumForce", WriteFloat(v.maximumForce)}};
}
void FieldCodec<SoftJointLimit>::Read(const Json& j, SoftJointLimit& v, ReadContext&) {
    ReadKeys<SoftJointLimit>(j, v, "joint limit",
                             {{"limit", &SoftJointLimit::limit},
                              {"bounciness", &SoftJointLimit::bounciness},
                              {"contactDistance", &SoftJointLimit::contactDistance}});
}
Json FieldCodec<SoftJointLimit>::Write(const SoftJointLimit& v) {
    return Json{{"limit", WriteFloat(v.limit)},
                {"bounciness", WriteFloat(v.bounciness)},
                {"contactDistance", WriteFloat(v.contactDistance)}};
}

// ---- the component -----------------------------------------------------------------------------

ConfigurableJoint::ConfigurableJoint() = default;

ConfigurableJoint::~ConfigurableJoint() {
    // The world's joint state refers back to this component, so it has to go before the
    // component's memory does.
    if (state_) PhysicsWorld::Get().RemoveJoint(*this);
}

void ConfigurableJoint::Reflect(Fields<ConfigurableJoint>& f) {
    f.Field("connectedBody", &ConfigurableJoint::connectedBody_)
        .Field("anchor", &ConfigurableJoint::anchor_)
        .Field("connectedAnchor", &ConfigurableJoint::connectedAnchor_)
        .Field("autoConfigureConnectedAnchor", &ConfigurableJoint::autoConfigureConnectedAnchor_)
        .Field("axis", &ConfigurableJoint::axis_)
        .Field("secondaryAxis", &ConfigurableJoint::secondaryAxis_)
        .Field("xMotion", &ConfigurableJoint::xMotion_)
        .Field("yMotion", &ConfigurableJoint::yMotion_)
        .Field("zMotion", &ConfigurableJoint::zMotion_)
        .Field("angularXMotion", &ConfigurableJoint::angularXMotion_)
        .Field("angularYMotion", &ConfigurableJoint::angularYMotion_)
        .Field("angularZMotion", &ConfigurableJoint::angularZMotion_)
        .Field("linearLimit", &ConfigurableJoint::linearLimit_)
        .Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit_)
        .Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit_)
        .Field("angularYLimit", &ConfigurableJoint::angularYLimit_)
        .Field("angularZLimit", &ConfigurableJoint::angularZLimit_)
        .Field("xDrive", &ConfigurableJoint::xDrive_)
        .Field("yDrive", &ConfigurableJoint::yDrive_)
        .Field("zDrive", &ConfigurableJoint::zDrive_)
        .Field("targetPosition", &ConfigurableJoint::targetPosition_)
        .Field("breakForce", &ConfigurableJoint::breakForce_)
        .Field("breakTorque", &ConfigurableJoint::breakTorque_)
        .Field("enableCollision", &ConfigurableJoint::enableCollision_);
}

void ConfigurableJoint::OnEnable() {
    // Values from data files arrive unchecked; the setters' rules apply to them too.
    for (int axis = 0; axis < 3; ++axis) SetDrive(axis, JointDrive(Drive(axis)));
    // Passing the stored value through its own setter replaces a NaN and raises a negative to zero
    // before the joint joins the world.
    setBreakForce(breakForce_);
    setBreakTorque(breakTorque_);
    PhysicsWorld::Get().AddJoint(*this);
}

void ConfigurableJoint::OnDisable() { PhysicsWorld::Get().RemoveJoint(*this); }

// Only marks the joint. Without state there is nothing to mark, since BuildJoint reads the members
// afresh whenever it runs.
void ConfigurableJoint::Rebuild() {
    if (state_) PhysicsWorld::Get().MarkJoint(*state_);
}

// A null body is valid and ties the joint to the world itself.
void ConfigurableJoint::setConnectedBody(Rigidbody* body) {
    if (connectedBody_.get() == body) return;
    connectedBody_ = body;
    Rebuild();
}

void ConfigurableJoint::setAnchor(const glm::vec3& local) {
    if (!bt::Finite(local)) return Log::Error(describe() + ": the anchor must be finite; it stays as it was");
    anchor_ = local;
    Rebuild();
}

// The anchor is in the connected body's local space, or in world space when there is no connected
// body. With automatic configuration on, the next build overwrites it.
void ConfigurableJoint::setConnectedAnchor(const glm::vec3& anchor) {
    if (!bt::Finite(anchor))
        return Log::Error(describe() + ": the connected anchor must be finite; it stays as it was");
    connectedAnchor_ = anchor;
    Rebuild();
}

// BuildJoint stores the anchor it derives, so turning this off leaves that last derived value in
// use until another is set.
void ConfigurableJoint::setAutoConfigureConnectedAnchor(bool automatic) {
    if (automatic == autoConfigureConnectedAnchor_) return;
    autoConfigureConnectedAnchor_ = automatic;
    Rebuild();
}

// The axis need not have unit length: JointBasis normalizes it and falls back to local x if it is
// nearly zero.
void ConfigurableJoint::setAxis(const glm::vec3& local) {
    if (!bt::Finite(local)) return Log::Error(describe() + ": the axis must be finite; it stays as it was");
    axis_ = local;
    Rebuild();
}

// Only the part at right angles to the main axis counts; it fixes the joint's y direction.
void ConfigurableJoint::setSecondaryAxis(const glm::vec3& local) {
    if (!bt::Finite(local)) return Log::Error(describe() + ": the secondary axis must be finite; it stays as it was");
    secondaryAxis_ = local;
    Rebuild();
}

namespace {
// A joint without a constraint, because it is waiting for a body or has broken, needs no mark: a
// build reads the new limits from the members anyway.
void SetLimitsLater(JointState* s) {
    if (s && s->constraint) PhysicsWorld::Get().MarkJoint(*s);
}
}  // namespace

// There is no test for an unchanged value here, so setting the same motion again still marks the
// joint.
#define BALLCHAIN_MOTION_SETTER(Name, member)                 \
    void ConfigurableJoint::Name(ConfigurableJointMotion m) { \
        member = m;                                           \
        SetLimitsLater(state_);                               \
    }
BALLCHAIN_MOTION_SETTER(setXMotion, xMotion_)
BALLCHAIN_MOTION_SETTER(setYMotion, yMotion_)
BALLCHAIN_MOTION_SETTER(setZMotion, zMotion_)
BALLCHAIN_MOTION_SETTER(setAngularXMotion, angularXMotion_)
BALLCHAIN_MOTION_SETTER(setAngularYMotion, angularYMotion_)
BALLCHAIN_MOTION_SETTER(setAngularZMotion, angularZMotion_)
#undef BALLCHAIN_MOTION_SETTER

void ConfigurableJoint::setLinearLimit(const SoftJointLimit& limit) {
    // One limit serves all three linear axes, as a distance either way from the centre;
    // ApplyMotions drops its sign.
    linearLimit_ = limit;
    SetLimitsLater(state_);
}
void ConfigurableJoint::setLowAngularXLimit(const SoftJointLimit& limit) {
    // The x axis has separate low and high angles in degrees, whose signs are kept. A low of 20
    // with a high of -20 would leave the axis free, not limited.
    lowAngularXLimit_ = limit;
    SetLimitsLater(state_);
}
void ConfigurableJoint::setHighAngularXLimit(const SoftJointLimit& limit) {
    highAngularXLimit_ = limit;
    SetLimitsLater(state_);
}
void ConfigurableJoint::setAngularYLimit(const SoftJointLimit& limit) {
    // A single angle used both ways: 30 allows -30 to 30 degrees.
    angularYLimit_ = limit;
    SetLimitsLater(state_);
}
void ConfigurableJoint::setAngularZLimit(const SoftJointLimit& limit) {
    angularZLimit_ = limit;
    SetLimitsLater(state_);
}

// Cleans a copy of the drive, then stores and applies it only if it differs from the current one.
// The change reaches a live constraint at once, with no rebuild; otherwise BuildJoint applies it
// later.
void ConfigurableJoint::SetDrive(int axis, const JointDrive& drive) {
    JointDrive d = drive;
    auto clean = [&](float& v, float fallback, const char* name) {
        // NaN has to be caught first, because the test for negatives below is false for it and
        // would let it through.
        if (std::isnan(v)) {
            Log::Error(describe() + ": drive " + name + " is NaN; using " + std::to_string(fallback));
            v = fallback;
        }
        if (v < 0.0f) v = 0.0f;
    };
    clean(d.positionSpring, 0.0f, "positionSpring");
    clean(d.positionDamper, 0.0f, "positionDamper");
    // The fallback lies above kNoCap, so a NaN maximum force ends up as a drive without a cap.
    clean(d.maximumForce, std::numeric_limits<float>::max(), "maximumForce");
    // The chain's balls set their drives every frame, mostly to what they already are.
    if (d == Drive(axis)) return;
    Drive(axis) = d;
    if (state_ && state_->constraint) PhysicsWorld::Get().ApplyDrive(*state_, axis);
}

// The target reaches Bullet as each axis's equilibrium point, which ApplyDrive sets, so all three
// axes are applied again. An axis whose drive is off picks the target up when it is switched on.
void ConfigurableJoint::setTargetPosition(const glm::vec3& target) {
    if (!bt::Finite(target)) return Log::Error(describe() + ": the target position must be finite; it stays as it was");
    targetPosition_ = target;
    if (state_ && state_->constraint)
        for (int axis = 0; axis < 3; ++axis) PhysicsWorld::Get().ApplyDrive(*state_, axis);
}

// Nothing is marked or rebuilt, because CheckJoints reads the threshold from the component each
// time. A negative force becomes 0, and then any load above zero breaks the joint.
void ConfigurableJoint::setBreakForce(float force) {
    if (std::isnan(force)) {
        Log::Error(describe() + ": break force NaN counts as infinity (never breaks)");
        force = std::numeric_limits<float>::infinity();
    }
    breakForce_ = std::max(force, 0.0f);
}

void ConfigurableJoint::setBreakTorque(float torque) {
    // Without this test std::max would hand the NaN back, as comparing it with 0 is false.
    if (std::isnan(torque)) {
        Log::Error(describe() + ": break torque NaN counts as infinity (never breaks)");
        torque = std::numeric_limits<float>::infinity();
    }
    breakTorque_ = std::max(torque, 0.0f);
}

void ConfigurableJoint::setEnableCollision(bool enable) {
    if (enable == enableCollision_) return;
    // The flag takes effect only when the constraint is added to the world, hence the rebuild.
    enableCollision_ = enable;
    Rebuild();
}

// The load on the joint's own body as Bullet last reported it. It reads zero without a constraint,
// and after a rebuild until the solver next fills the feedback.
glm::vec3 ConfigurableJoint::currentForce() const {
    return state_ && state_->constraint ? bt::V(state_->feedback.m_appliedForceBodyA) : glm::vec3(0.0f);
}

glm::vec3 ConfigurableJoint::currentTorque() const {
    return state_ && state_->constraint ? bt::V(state_->feedback.m_appliedTorqueBodyA) : glm::vec3(0.0f);
}

// ---- Bullet side -------------------------------------------------------------------------------

// Bullet builds the rows of a 6-DOF joint axis by axis, angular axes first (x, y, z), then linear;
// an axis's limit rows come first and its spring row last. Capping the spring row's impulse caps
// the drive's force; capping a limit row's error term caps how fast the axis is pulled back.
void DriveConstraint::getInfo2(btConstraintInfo2* info) {
    // The base call has to come first: it writes the rows that the code below finds again and
    // tightens.
    btGeneric6DofSpring2Constraint::getInfo2(info);
    int row = 0;
    // Angular rows are only counted, to find where the linear ones start. Three locked angles
    // without springs take rows 0 to 2, so linear x begins at row 3.
    for (const btRotationalLimitMotor2& m : m_angularLimits)
        if (m.m_currentLimit || m.m_enableMotor || m.m_enableSpring)
            row += RowsOf(m.m_currentLimit, m.m_enableMotor, m.m_enableSpring);
    const btTranslationalLimitMotor2& lin = m_linearLimits;
    for (int i = 0; i < 3; ++i) {
        if (!(lin.m_currentLimit[i] || lin.m_enableMotor[i] || lin.m_enableSpring[i])) continue;
        // Continuing that case, a limit state of 4 with a spring gives rows 3 and 4 to the limit
        // and row 5 to the spring, and the next axis starts at 6.
        const int rows = RowsOf(lin.m_currentLimit[i], lin.m_enableMotor[i], lin.m_enableSpring[i]);
        const int limitRows = RowsOf(lin.m_currentLimit[i], false, false);
        for (int k = 0; k < limitRows; ++k) {
            btScalar& error = info->m_constraintError[(row + k) * info->rowskip];
            error = std::clamp(error, -kMaxJointCorrectionSpeed, kMaxJointCorrectionSpeed);
        }
        if (lin.m_enableSpring[i] && maxForce[i] < kNoCap) {
            const int srow = (row + rows - 1) * info->rowskip;
            // Solver limits are impulses, so the force is multiplied by the step time: 600 at 60
            // steps a second allows 10 per step.
            const btScalar cap = maxForce[i] / info->fps;
            // Bullet may already have set narrower bounds for the spring, so the cap can only
            // tighten them.
            info->m_lowerLimit[srow] = std::max(info->m_lowerLimit[srow], -cap);
            info->m_upperLimit[srow] = std::min(info->m_upperLimit[srow], cap);
        }
        row += rows;
    }
}

namespace {
// Builds a right-handed orthonormal frame from two loose directions, with x kept and y bent to
// fit. With x = (0,1,0) and a parallel y, the fallback gives y = (1,0,0) and z = (0,0,-1).
glm::quat JointBasis(glm::vec3 x, glm::vec3 y) {
    x = glm::length(x) > 1e-6f ? glm::normalize(x) : glm::vec3(1, 0, 0);
    y -= x * glm::dot(x, y);
    if (glm::length(y) < 1e-6f) y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) - x * x.y : glm::vec3(1, 0, 0) - x * x.x;
    y = glm::normalize(y);
    const glm::vec3 z = glm::cross(x, y);
    return glm::quat_cast(glm::mat3(x, y, z));
}

// Lower above upper leaves an axis free in Bullet's joint.
void Range(ConfigurableJointMotion m, float lo, float hi, btScalar& lower, btScalar& upper) {
    switch (m) {
        case ConfigurableJointMotion::Locked:
            lower = upper = 0;
            break;
        case ConfigurableJointMotion::Limited:
            lower = lo;
            upper = hi;
            break;
        case ConfigurableJointMotion::Free:
            lower = 1;
            upper = -1;
            break;
    }
}
}  // namespace

// Replaces any constraint the joint has with one made from its current settings. A broken joint
// gets none, and one whose bodies are not ready is put on the waiting list.
void PhysicsWorld::BuildJoint(JointState& s) {
    // Tearing down first means that each early return below leaves no old constraint behind.
    DestroyJoint(s);
    s.dirty = false;
    ConfigurableJoint& j = *s.owner;
    if (j.broken_) return;
    Rigidbody* rbA = j.GetComponent<Rigidbody>();
    Rigidbody* rbB = j.connectedBody_.get();
    if (!rbA || !rbA->state_ || (rbB && !rbB->state_)) {
        // Waits for its bodies: AddBody marks the joint again.
        if (!s.waiting) waitingJoints_.push_back(&s);
        s.waiting = true;
        return;
    }
    // Unlist relies on this too: it tells a joint's two sides apart by comparing bodies.
    if (rbB == rbA) {
        Log::Error(j.describe() + ": a joint cannot connect a body to itself");
        return;
    }
    BodyState& a = *rbA->state_;
    BodyState* b = rbB ? rbB->state_ : nullptr;

    const Transform& ta = rbA->transform();
    const glm::vec3 anchorWorld = ta.TransformPoint(j.anchor_);
    const glm::quat jointWorld = ta.rotation() * JointBasis(j.axis_, j.secondaryAxis_);
    glm::vec3 connectedWorld;
    if (j.autoConfigureConnectedAnchor_) {
        connectedWorld = anchorWorld;
        // Stored in the component, so the game can read the derived anchor.
        j.connectedAnchor_ = rbB ? rbB->transform().InverseTransformPoint(anchorWorld) : anchorWorld;
    } else {
        connectedWorld = rbB ? rbB->transform().TransformPoint(j.connectedAnchor_) : j.connectedAnchor_;
    }
    // The frames are relative to Bullet's body transforms, while the anchors came from the game's.
    // With no rotation, a body at x = 2 and an anchor at x = 5 give a frame at x = 3.
    const btTransform frameA = a.body->getWorldTransform().inverse() * bt::T(anchorWorld, jointWorld);
    // Both frames share one world rotation, so the pose the bodies have now counts as zero angle
    // and angular limits are measured from it.
    const btTransform jointB = bt::T(connectedWorld, jointWorld);
    btRigidBody& bodyB = b ? *b->body : *fixedBody_;
    // With no connected body the world pose is used as it stands, which requires fixedBody_ to sit
    // unrotated at the origin.
    const btTransform frameB = b ? b->body->getWorldTransform().inverse() * jointB : jointB;

    s.constraint = std::make_unique<DriveConstraint>(*a.body, bodyB, frameA, frameB, RO_XYZ);
    s.a = &a;
    s.b = b;
    // Remembering its place in each body's list lets the joint be taken out later without a
    // search.
    s.slotInA = a.joints.size();
    a.joints.push_back(&s);
    if (b) {
        s.slotInB = b->joints.size();
        b->joints.push_back(&s);
    }
    // Motions and drives go in before the constraint joins the world. ApplyDrive reads the masses
    // through s.a and s.b, so those must be set by now.
    ApplyMotions(s);
    for (int axis = 0; axis < 3; ++axis) ApplyDrive(s, axis);
    // Cleared so that loads from an earlier constraint cannot break the new one.
    s.feedback = btJointFeedback();
    s.constraint->setJointFeedback(&s.feedback);
    s.constraint->enableFeedback(true);
    dynamics_->addConstraint(s.constraint.get(), !j.enableCollision_);
}

void PhysicsWorld::ApplyMotions(JointState& s) {
    const ConfigurableJoint& j = *s.owner;
    DriveConstraint& c = *s.constraint;
    // A negative limit would put the lower bound above the upper and free the axis, so only its
    // size is used.
    const float l = std::abs(j.linearLimit_.limit);
    btVector3 lo, hi;
    const ConfigurableJointMotion linear[3] = {j.xMotion_, j.yMotion_, j.zMotion_};
    for (int i = 0; i < 3; ++i) Range(linear[i], -l, l, lo[i], hi[i]);
    c.setLinearLowerLimit(lo);
    c.setLinearUpperLimit(hi);
    const float rad = Math::Deg2Rad;
    const float y = std::min(std::abs(j.angularYLimit_.limit), 89.0f) * rad;  // Bullet's y angle must stay below 90°
    const float z = std::abs(j.angularZLimit_.limit) * rad;
    // The angles are turned from degrees into the radians Bullet expects.
    Range(j.angularXMotion_, j.lowAngularXLimit_.limit * rad, j.highAngularXLimit_.limit * rad, lo[0], hi[0]);
    Range(j.angularYMotion_, -y, y, lo[1], hi[1]);
    Range(j.angularZMotion_, -z, z, lo[2], hi[2]);
    c.setAngularLowerLimit(lo);
    c.setAngularUpperLimit(hi);
    for (int i = 0; i < 3; ++i) c.setBounce(i, std::clamp(j.linearLimit_.bounciness, 0.0f, 1.0f));
}

void PhysicsWorld::ApplyDrive(JointState& s, int axis) {
    if (!s.constraint) return;
    const ConfigurableJoint& j = *s.owner;
    const JointDrive& d = j.Drive(axis);
    DriveConstraint& c = *s.constraint;
    const bool on = d.positionSpring > 0.0f || d.positionDamper > 0.0f;
    // Set before the early return, so that a drive turned off also stops a spring that was
    // running.
    c.enableSpring(axis, on);
    if (!on) return;
    // A spring sampled slower than its own frequency gains energy every step; keep ω·dt ≤ 1 for
    // the mass it moves (far above what the game's springs need, and always finite).
    const float ma = s.a->owner->mass_;
    const bool bMoves = s.b && !s.b->owner->isKinematic_;
    const float mb = bMoves ? s.b->owner->mass_ : 0.0f;
    // Two moving bodies act on the spring as their reduced mass: 1 and 3 give 0.75. A kinematic
    // body or the world does not yield, so then only this body's mass counts.
    const float m = bMoves ? ma * mb / (ma + mb) : ma;
    // For mass 1 and a step of 0.02 the stiffness is held to 2500 and the damping to 50.
    const float stiffnessCap = m / (lastDt_ * lastDt_);
    c.setStiffness(axis, std::min(d.positionSpring, stiffnessCap), false);
    c.setDamping(axis, std::min(d.positionDamper, m / lastDt_), true);
    // Bullet measures the connected anchor from this body's anchor; the target is the other way.
    c.setEquilibriumPoint(axis, -j.targetPosition_[axis]);
    // Infinity also fails the kNoCap test in getInfo2, so that drive's spring row keeps Bullet's
    // own bounds.
    c.maxForce[axis] = d.maximumForce >= kNoCap ? SIMD_INFINITY : d.maximumForce;
}

namespace {
// Takes `joint` out of `body`'s joint list (at `slot`); the last entry fills its place.
void Unlist(BodyState& body, std::size_t slot) {
    std::vector<JointState*>& list = body.joints;
    JointState* last = list.back();
    list[slot] = last;
    list.pop_back();
    // The removed joint was itself the last entry, so nothing moved.
    if (slot == list.size()) return;
    // The moved joint keeps one slot per side, and only the one for this body may change.
    if (last->a == &body) {
        last->slotInA = slot;
    } else {
        last->slotInB = slot;
    }
}
}  // namespace

// Can be called on a joint that has no constraint, as BuildJoint does on a first build. The
// constraint leaves the world before it is freed, because the world holds a plain pointer to it.
void PhysicsWorld::DestroyJoint(JointState& s) {
    if (s.constraint) dynamics_->removeConstraint(s.constraint.get());
    s.constraint.reset();
    if (s.a) Unlist(*s.a, s.slotInA);
    if (s.b) Unlist(*s.b, s.slotInB);
    s.a = s.b = nullptr;
}

void PhysicsWorld::CheckJoints() {
    for (auto& jp : joints_) {
        if (!jp) continue;
        JointState& s = *jp;
        if (!s.constraint) continue;
        ConfigurableJoint& j = *s.owner;
        const float force = s.feedback.m_appliedForceBodyA.length();
        const float torque = s.feedback.m_appliedTorqueBodyA.length();
        // A load exactly at the threshold holds, and a NaN load does not break the joint.
        if (!(force > j.breakForce_) && !(torque > j.breakTorque_)) continue;
        DestroyJoint(s);
        // Keeps BuildJoint from making the constraint again if the joint is marked later.
        j.broken_ = true;
        ++totals_.brokenJoints;
        // The break is queued rather than reported here, so no listener runs while the loop walks
        // the joints. The notice carries the force even when the torque caused the break.
        Notice n{Notice::JointBreak, Ref<GameObject>(j.gameObject()), {}, {}, force, Ref<ConfigurableJoint>(j)};
        notices_.push_back(std::move(n));
    }
}

// Adds one entry per joint, so two joints between the same bodies make two, and the bodies ignore
// each other until both are gone. The returned slot is valid in both lists, which must stay in
// step.
int JointedBody::Ignore(const btCollisionObject& other, DriveConstraint& joint) {
    m_objectsWithoutCollisionCheck.push_back(&other);
    ignoredFor_.push_back(&joint);
    m_checkCollideWith = 1;
    return m_objectsWithoutCollisionCheck.size() - 1;
}

void JointedBody::Unignore(int slot) {
    const int last = m_objectsWithoutCollisionCheck.size() - 1;
    m_objectsWithoutCollisionCheck.swap(slot, last);
    m_objectsWithoutCollisionCheck.pop_back();
    std::swap(ignoredFor_[std::size_t(slot)], ignoredFor_.back());
    ignoredFor_.pop_back();
    if (slot != last) {
        DriveConstraint& moved = *ignoredFor_[std::size_t(slot)];
        // The entry that filled the gap belongs to another joint, whose stored slot for this body
        // must follow it or its own removal would take out the wrong entry.
        moved.ignoreSlot[&moved.getRigidBodyA() == this ? 0 : 1] = slot;
    }
    // Bullet consults the ignore list only while this is set.
    m_checkCollideWith = m_objectsWithoutCollisionCheck.size() > 0;
}

void SweepingWorld::addConstraint(btTypedConstraint* constraint, bool disableCollisionsBetweenLinkedBodies) {
    // The casts are unchecked: this world may hold only DriveConstraints, and their bodies, the
    // fixed one included, must be JointedBody objects.
    auto& c = static_cast<DriveConstraint&>(*constraint);
    c.worldSlot = m_constraints.size();
    m_constraints.push_back(&c);
    if (!disableCollisionsBetweenLinkedBodies) return;
    auto& a = static_cast<JointedBody&>(c.getRigidBodyA());
    auto& b = static_cast<JointedBody&>(c.getRigidBodyB());
    c.ignoreSlot[0] = a.Ignore(b, c);
    c.ignoreSlot[1] = b.Ignore(a, c);
}

void SweepingWorld::removeConstraint(btTypedConstraint* constraint) {
    auto& c = static_cast<DriveConstraint&>(*constraint);
    const int at = c.worldSlot, last = m_constraints.size() - 1;
    if (at < 0 || at > last || m_constraints[at] != &c) return;  // not in this world
    // Swap with the last and pop, as Bullet's removal does once it has found the entry.
    m_constraints.swap(at, last);
    m_constraints.pop_back();
    // With three constraints, removing the first moves the third to slot 0, and its record has to
    // say so.
    if (at != last) static_cast<DriveConstraint*>(m_constraints[at])->worldSlot = at;
    c.worldSlot = -1;
    if (c.ignoreSlot[0] >= 0) static_cast<JointedBody&>(c.getRigidBodyA()).Unignore(c.ignoreSlot[0]);
    if (c.ignoreSlot[1] >= 0) static_cast<JointedBody&>(c.getRigidBodyB()).Unignore(c.ignoreSlot[1]);
    // A negative slot means nothing is ignored, so removing the constraint again does no harm.
    c.ignoreSlot[0] = c.ignoreSlot[1] = -1;
}
