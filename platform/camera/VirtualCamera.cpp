/*
 * Works out where a camera shot wants to be and eases a stored pose towards it. UpdatePose asks
 * Aim for the ideal pose, Aim turns both targets into spheres through TargetSphere, and the result
 * is blended into pose_. Aim changes nothing itself; the smoothing state belongs to UpdatePose,
 * and OnEnable resets it by clearing posed_.
 */
#include "platform/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/CameraTargetGroup.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"

namespace {
// One counter for all shots. It is raised before it is read, so the first activation gets 1 and a
// shot still at 0 has not been enabled.
std::uint64_t g_activations = 0;
}

void VirtualCamera::Reflect(Fields<VirtualCamera>& f) {
    f.Field("priority", &VirtualCamera::priority_)
        .Field("follow", &VirtualCamera::follow_)
        .Field("lookAt", &VirtualCamera::lookAt_)
        .Field("followOffset", &VirtualCamera::followOffset_)
        .Field("fieldOfView", &VirtualCamera::fieldOfView_)
        .Field("damping", &VirtualCamera::damping_)
        .Field("frameGroup", &VirtualCamera::frameGroup_)
        .Field("groupFraming", &VirtualCamera::groupFraming_)
        .Field("minDistance", &VirtualCamera::minDistance_)
        .Field("maxDistance", &VirtualCamera::maxDistance_);
}
BALLCHAIN_COMPONENT(VirtualCamera);

Transform* VirtualCamera::follow() const { return follow_.get(); }
Transform* VirtualCamera::lookAt() const { return lookAt_.get(); }
void VirtualCamera::setFollow(Transform* t) { follow_ = t; }
void VirtualCamera::setLookAt(Transform* t) { lookAt_ = t; }

void VirtualCamera::OnEnable() {
    activation_ = ++g_activations;
    posed_ = false;  // a shot made live again starts from where it aims, not where it was
    LiveList<VirtualCamera>::Add(this);
}

// On false the outputs are left unwritten, so a caller must test the result before reading them.
bool VirtualCamera::TargetSphere(Transform* target, glm::vec3& centre, float& radius) {
    if (!target) return false;
    // A group without live members falls through and counts as a plain object of radius 0.
    if (auto* group = target->gameObject().GetComponent<CameraTargetGroup>(); group && !group->IsEmpty()) {
        const CameraTargetGroup::Sphere s = group->BoundingSphere();
        centre = s.center;
        radius = s.radius;
        return true;
    }
    centre = target->position();
    radius = 0.0f;
    return true;
}

CameraPose VirtualCamera::Aim() const {
    CameraPose aim;
    const Transform& self = transform();
    aim.position = self.position();
    aim.rotation = self.rotation();
    // The upper limit keeps half the angle at 89.5 degrees or less, where the tangent below is
    // still finite and positive.
    aim.fieldOfView = std::clamp(fieldOfView_, 1.0f, 179.0f);

    glm::vec3 followPoint, lookPoint;
    float followRadius = 0, lookRadius = 0;
    const bool hasFollow = TargetSphere(follow_.get(), followPoint, followRadius);
    const bool hasLook = TargetSphere(lookAt_.get(), lookPoint, lookRadius);
    if (hasFollow) {
        glm::vec3 offset = followOffset_;
        const float length = glm::length(offset);
        if (frameGroup_ && length > 1e-4f) {
            // Distance at which a sphere of this radius fills the wanted share of the view height.
            const float radius = std::max(followRadius, hasLook ? lookRadius : 0.0f);
            const float halfFov = aim.fieldOfView * 0.5f * Math::Deg2Rad;
            // With radius 5, a 60 degree view and framing 0.55 this is 5 / (0.577 * 0.55), about
            // 15.7. The floor of 1e-3 prevents a division by zero when the framing is 0.
            const float fit = radius / std::max(std::tan(halfFov) * Math::Clamp01(groupFraming_), 1e-3f);
            // The offset's own length is the least distance asked for, so framing moves the camera
            // back, not closer. The inner max keeps the clamp bounds in order; if the limits are
            // reversed, minDistance_ wins.
            const float distance =
                std::clamp(std::max(length, fit), minDistance_, std::max(minDistance_, maxDistance_));
            offset *= distance / length;
        }
        aim.position = followPoint + offset;
    }
    if (hasLook) {
        // Taken from the position after the follow step, so the shot turns towards its target from
        // where it will stand. A target at nearly that same point gives no direction, and the
        // object's own rotation stays.
        const glm::vec3 dir = lookPoint - aim.position;
        if (glm::length(dir) > 1e-4f) aim.rotation = Math::LookRotation(dir);
    }
    return aim;
}

void VirtualCamera::UpdatePose(float dt, bool snap) {
    const CameraPose aim = Aim();
    // Comes before the dt test, so a new shot gets a pose even while game time stands still. It
    // also keeps a damping of 0 out of the division below.
    if (!posed_ || snap || damping_ <= 0.0f) {
        pose_ = aim;
        posed_ = true;
        return;
    }
    if (dt <= 0.0f) return;
    // Frame-rate independent smoothing: the same share of the gap closes per second.
    const float k = 1.0f - std::exp(-dt / damping_);
    // With damping 0.4, a step of 0.1 s gives k = 1 - e^-0.25, about 0.22; two steps of 0.05 s
    // leave the same gap.
    pose_.position += (aim.position - pose_.position) * k;
    pose_.rotation = glm::slerp(pose_.rotation, aim.rotation, k);
    pose_.fieldOfView += (aim.fieldOfView - pose_.fieldOfView) * k;
}
