#pragma once
#include <vector>

#include "platform/camera/CameraTargetGroup.h"
#include "platform/loop/Routine.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scenes/Reflection.h"

/// One ball of the chain: a rigid body hanging by a configurable joint from the chain's holder.
/// It picks a random look, joins the camera group, retunes its joint springs with the chain's
/// speed, pops when it finds the track above itself, and offers the three ways out of the chain.
class Balls final : public Component {
public:
    static void Reflect(Fields<Balls>& f);

    /// Dies with its pop effect: the effect stays behind, the ball is gone at the end of the frame.
    void PopDeath();
    /// Drops off its joint and is destroyed 2 seconds of game time later.
    void ReleaseJoint();
    /// Spent in an end-zone hole (once: a ball already gone is left as it is).
    void EndGameDeath();
    /// Whether the ball has died, been lost or been spent: it ends once, so a hole that meets
    /// it afterwards (a neighbour's trigger touched in the same step) neither spends nor scores it.
    bool gone() const { return _deathAnnounced; }

    /// normalizedSpeed softens the z springs, normalizedInput scales the y springs.
    void ChangeJointSpring(float normalizedSpeed, float normalizedInput);
    /// The end zone was reached: let go of the joint and push on along the chain's heading.
    void EndGame();
    void DelayedDrag();

    ParticleEffect* deathParticle() const { return _deathParticle.get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnJointBreak(float breakForce) override;
    void ValidateLoaded() const override;

private:
    Routine CO_CheckUnderGround();
    void DestroyJoint();
    void AnnounceDeath();

    Ref<ConfigurableJoint> _configurableJoint;
    Ref<Rigidbody> rb;
    Ref<CameraTargetGroup> _vantageTargetGroup;
    JointDrive _currentyDrive{0.0f, 0.0f, 0.0f};
    JointDrive _currentzDrive{0.0f, 0.0f, 0.0f};
    float _yDriveSpringCached = 0.0f;
    float _zDriveSpringCached = 0.0f;
    Ref<Transform> _model;
    float _rotateAngle = 0.0f;
    std::vector<Ref<Material>> _ballMaterials;
    Ref<MeshRenderer> _ballMeshRenderer;
    Ref<ParticleEffect> _deathParticle;
    // Set when the ball leaves the chain, released or popped: its death is announced once, however
    // often it leaves the chain's box again or pops while it falls.
    bool _deathAnnounced = false;
    bool _drivesSent = false;  // the joint has had _currentyDrive and _currentzDrive
};
