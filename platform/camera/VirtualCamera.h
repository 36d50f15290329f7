#pragma once
#include <cstdint>

#include "platform/Math.h"
#include "platform/objects/Component.h"
#include "platform/render/LiveList.h"
#include "platform/scenes/Reflection.h"

class Transform;

/// Where a virtual camera wants the real camera to be.
struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;
};

/// A camera shot. It follows `follow` at `followOffset` (world axes) and aims at `lookAt`; a
/// target that carries a CameraTargetGroup stands for the group's bounding sphere, and with
/// `frameGroup` the camera backs off along its offset until the sphere fills `groupFraming` of
/// the view height. Without targets the shot is the camera object's own pose. Movement is
/// smoothed over `damping` seconds of game time.
///
/// A shot goes live by activating its object: the camera brain shows the active shot with the
/// highest priority, and among equal priorities the one activated most recently.
class VirtualCamera final : public Component {
public:
    static void Reflect(Fields<VirtualCamera>& f);

    int priority() const { return priority_; }
    void setPriority(int p) { priority_ = p; }
    Transform* follow() const;
    Transform* lookAt() const;
    void setFollow(Transform* t);
    void setLookAt(Transform* t);
    glm::vec3 followOffset() const { return followOffset_; }
    void setFollowOffset(const glm::vec3& o) { followOffset_ = o; }
    float fieldOfView() const { return fieldOfView_; }

    /// Order of the last activation (higher = later).
    std::uint64_t activationOrder() const { return activation_; }
    /// The pose this shot wants now (after the last UpdatePose).
    const CameraPose& pose() const { return pose_; }
    /// Moves the pose towards the shot's aim by `dt` game seconds of damping (a first call,
    /// or a call with `snap`, jumps straight there).
    void UpdatePose(float dt, bool snap = false);

    static const std::vector<VirtualCamera*>& All() { return LiveList<VirtualCamera>::All(); }

protected:
    void OnEnable() override;
    void OnDisable() override { LiveList<VirtualCamera>::Remove(this); }

private:
    template <class>
    friend class LiveList;
    LivePlace livePlace_;  // its place among the enabled ones
    /// Centre and radius of a target (a group's bounding sphere, or the object with radius 0).
    static bool TargetSphere(Transform* target, glm::vec3& centre, float& radius);
    CameraPose Aim() const;

    int priority_ = 10;
    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
    glm::vec3 followOffset_{0.0f, 6.0f, -10.0f};
    float fieldOfView_ = 60.0f;
    float damping_ = 0.4f;
    bool frameGroup_ = true;
    float groupFraming_ = 0.55f;
    float minDistance_ = 3.0f;
    float maxDistance_ = 80.0f;

    CameraPose pose_;
    bool posed_ = false;
    std::uint64_t activation_ = 0;
};
