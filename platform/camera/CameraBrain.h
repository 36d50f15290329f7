#pragma once
#include "platform/camera/CameraBlend.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"

/// Sits on the main camera and moves it to the live virtual camera's pose each frame, after
/// the frame calls. When another shot goes live it blends there with `defaultBlend` (style
/// and time in game seconds), from wherever the camera was at that moment; a blend stands
/// still while the time scale is 0. Without any active shot the camera stays where it is.
class CameraBrain final : public Component {
public:
    static void Reflect(Fields<CameraBrain>& f);

    /// The blend used for every camera change; written directly.
    CameraBlend defaultBlend;

    /// The shot now live (null when none is active).
    VirtualCamera* activeVirtualCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }

    /// Picks the live shot, advances every active shot and the blend by `dt` game seconds and
    /// places the camera (LateUpdate calls it with the frame's game time).
    void ManualUpdate(float dt);

protected:
    void LateUpdate() override;

private:
    static VirtualCamera* PickLive();
    void Apply(const CameraPose& pose);

    Ref<VirtualCamera> live_;
    CameraPose from_;
    bool blending_ = false;
    float blendElapsed_ = 0.0f;
    CameraBlend blend_;  // the blend under way (taken from defaultBlend when it began)
};
