/*
 * Each update refreshes the virtual cameras' poses, picks the live one and moves the real camera
 * to its pose, or part of the way there during a blend.
 */
#include "platform/camera/CameraBrain.h"

#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/render/Camera.h"

void CameraBrain::Reflect(Fields<CameraBrain>& f) { f.Field("defaultBlend", &CameraBrain::defaultBlend); }
BALLCHAIN_COMPONENT(CameraBrain);

// Highest priority wins; between equals, the one with the higher activation order does.
VirtualCamera* CameraBrain::PickLive() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : VirtualCamera::All()) {
        if (!best || v->priority() > best->priority() ||
            (v->priority() == best->priority() && v->activationOrder() > best->activationOrder()))
            best = v;
    }
    return best;
}

void CameraBrain::LateUpdate() { ManualUpdate(Time::deltaTime()); }

void CameraBrain::ManualUpdate(float dt) {
    // Poses are refreshed before the choice, so a shot going live starts from a current pose.
    for (VirtualCamera* v : VirtualCamera::All()) v->UpdatePose(dt);
    VirtualCamera* next = PickLive();
    if (!next) {
        live_ = nullptr;
        blending_ = false;
        return;
    }
    if (next != live_.get()) {
        // With no shot live before and no blend under way, the camera jumps straight to the shot.
        const bool first = !live_ && !blending_;
        live_ = next;
        const Transform& t = transform();
        const Camera* cam = gameObject().GetComponent<Camera>();
        // The camera's present pose is the starting point, so interrupting a blend halfway causes
        // no jump.
        from_ = {t.position(), t.rotation(), cam ? cam->fieldOfView() : next->pose().fieldOfView};
        blend_ = defaultBlend;
        blending_ = !first && !blend_.isCut();
        blendElapsed_ = 0.0f;
    } else if (blending_) {
        blendElapsed_ += dt;
    }
    CameraPose pose = next->pose();
    if (blending_) {
        if (blendElapsed_ >= blend_.time) {
            blending_ = false;
        } else {
            // A cut never sets blending_, so the time divided by is above zero. The target pose is
            // read afresh on each update, so the blend follows a moving shot.
            const float w = CameraBlend::Weight(blend_.style, blendElapsed_ / blend_.time);
            pose.position = glm::mix(from_.position, pose.position, w);
            pose.rotation = glm::slerp(from_.rotation, pose.rotation, w);
            pose.fieldOfView = from_.fieldOfView + (pose.fieldOfView - from_.fieldOfView) * w;
        }
    }
    Apply(pose);
}

void CameraBrain::Apply(const CameraPose& pose) {
    transform().SetPositionAndRotation(pose.position, pose.rotation);
    if (Camera* cam = gameObject().GetComponent<Camera>()) cam->setFieldOfView(pose.fieldOfView);
}
