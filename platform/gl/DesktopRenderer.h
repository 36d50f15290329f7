#pragma once
#include <chrono>
#include <string>

#include "platform/gl/DeviceTier.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/FrameTargets.h"
#include "platform/gl/InterfaceRenderer.h"
#include "platform/gl/ResolutionScale.h"
#include "platform/gl/SceneFade.h"
#include "platform/gl/SceneRenderer.h"
#include "platform/loop/Engine.h"

/// The render step of the frame (an engine module): the scene, then the interface, into the
/// offscreen frame, and for a moment after a scene change the old scene's last frame fading
/// out over them; the app loop presents it after the frame. Drawing is skipped while the
/// window has no area (minimised), so the game goes on without it.
///
/// The 3D scene is drawn at a resolution scale the time between drawn frames chooses
/// (ResolutionScale: never below half the frame's resolution) and the interface at the full
/// resolution; the device's tier (DeviceTier) chooses the samples per pixel, the size of the
/// shadow map and its filter, and the scale the scene starts at.
class DesktopRenderer final : public EngineModule {
public:
    /// The part of Init that needs no GL context, so it may run on another thread while the
    /// window opens: reads the fonts and the atlas shipped beside them (FontFolder()). False
    /// with `error` for a missing font.
    bool Prepare(std::string& error);
    /// Needs a current GL context; runs Prepare first unless it has run. False with `error` for
    /// a missing font or a refused shader.
    bool Init(std::string& error);
    /// The drawable size in pixels (0 x 0 while minimised).
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    bool drewThisFrame() const { return drew_; }
    void ClearDrew() { drew_ = false; }
    FrameTargets& targets() { return targets_; }
    /// Samples per pixel asked of the frame (0: none). Init sets DefaultSampleCount of the
    /// device; a change applies from the next resize of the frame, so set it before drawing.
    void SetSamples(int samples) { samples_ = samples; }
    int samples() const { return samples_; }
    /// The device's GL_RENDERER string, read by Init, or the name given to UseDevice.
    const std::string& deviceName() const { return device_; }
    /// Names the device where GL_RENDERER hides it (a browser says "WebKit WebGL"), and takes
    /// its tier's sample count, shadow map and filter, and starting scene scale (unless the
    /// scale is fixed). Call after Init, before drawing.
    void UseDevice(std::string name);
    DeviceTier tier() const { return tier_; }
    /// Edge of the shadow map in texels; set before the first mesh is drawn.
    void SetShadowMapSize(int texels) { scene_.SetShadowMapSize(texels); }
    int shadowMapSize() const { return scene_.shadowMapSize(); }
    /// Filtered shadow taps per pixel (ShadowTapsFor the tier unless set).
    void SetShadowTaps(int taps) { scene_.SetShadowTaps(taps); }
    int shadowTaps() const { return scene_.shadowTaps(); }

    /// The time a frame has at the rate the loop aims at (1/60 s unless told).
    void SetFramePeriod(double seconds) {
        if (seconds > 0.0) period_ = seconds;
    }
    ResolutionScale& resolution() { return resolution_; }
    /// The share of the frame's resolution the scene was last drawn at.
    float sceneScale() const { return resolution_.scale(); }

    void Render() override;

private:
    FontAtlas font_;
    SceneRenderer scene_;
    InterfaceRenderer interface_;
    FrameTargets targets_;
    SceneFade fade_;
    int width_ = 0, height_ = 0;
    int samples_ = 4;
    std::string device_;
    DeviceTier tier_ = DeviceTier::Desktop;
    ResolutionScale resolution_;
    double period_ = 1.0 / 60.0;
    std::chrono::steady_clock::time_point lastDrawn_{};
    bool drew_ = false;
    bool prepared_ = false;
    bool reportedGlError_ = false;
    long drawings_ = 0;  // frames drawn so far
};
