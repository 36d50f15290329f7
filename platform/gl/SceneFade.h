#pragma once
#include "platform/gl/Gl.h"

#include <memory>

class FrameTargets;
class GlProgram;

/// Softens the cut between two scenes: the first frame of a new scene keeps a copy of the old
/// scene's last frame shown, and the frames of the next kSeconds of real time have it laid over
/// them, fading out. Only the picture changes: scenes load, start and run as without it.
class SceneFade {
public:
    static constexpr double kSeconds = 0.3;
    /// The overlay's shaders, in the GLSL shared by 3.30 core and ES 3.00.
    static const char* const kVertexShader;
    static const char* const kFragmentShader;

    /// How much of the old frame shows `elapsed` real seconds after the cut: 1 at the cut, then
    /// easing out to 0 at kSeconds (and 0 after it, or before the cut).
    static float Opacity(double elapsed);

    SceneFade();
    ~SceneFade();
    SceneFade(const SceneFade&) = delete;
    SceneFade& operator=(const SceneFade&) = delete;

    /// Before drawing a frame into `targets`, whose shown image still holds the last frame: on a
    /// change of `sceneLoads` (Engine::sceneLoads) keeps a copy of that image and starts the fade
    /// at `now` (real seconds). No fade follows the first scene, or a frame whose size changed.
    /// Where the shown image does not outlive its presentation (a page's buffer), the copy is
    /// the one EndFrame kept; without one the cut stays a cut rather than fading from a blank.
    void BeginFrame(FrameTargets& targets, long sceneLoads, double now);
    /// After drawing the frame's interface: lays the kept image over it, in the framebuffer the
    /// interface was drawn into, with its opacity at `now`. With `switchDue` (Engine::
    /// sceneSwitchDue) and a shown image that will not outlive its presentation, keeps a copy of
    /// this frame for the fade of the next.
    void EndFrame(const FrameTargets& targets, double now, bool switchDue);

private:
    bool Ready();
    bool KeepShownFrame(const FrameTargets& targets);
    void DrawOverlay(const FrameTargets& targets, double now);
    long sceneLoads_ = -1;
    int width_ = 0, height_ = 0, sceneWidth_ = 0, sceneHeight_ = 0;  // of the last frame drawn
    double startedAt_ = 0.0;
    bool fading_ = false;
    bool keptBeforeCut_ = false;  // the texture holds the frame drawn just before a due switch
    GLuint texture_ = 0, framebuffer_ = 0, emptyVao_ = 0;
    std::unique_ptr<GlProgram> program_;
    bool tried_ = false;  // the program was built (or refused)
};
