/*
 * Lays a copy of the old scene's last image over the new scene with falling opacity. BeginFrame
 * has to run before anything is drawn, because it notices the cut and may still have to copy the
 * old image; EndFrame runs after the interface, draws the overlay and, where images do not survive
 * presentation, takes the copy ahead of the switch. Both ways of copying fill the same texture,
 * and the overlay's program is built only when first needed.
 */
#include "platform/gl/SceneFade.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "platform/gl/FrameTargets.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/Shaders.h"

const char* const SceneFade::kVertexShader = shaders::kFullScreenVertex;
const char* const SceneFade::kFragmentShader = R"(
in vec2 vUv;
uniform sampler2D uFrame;
uniform float uOpacity;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(texture(uFrame, vUv).rgb, uOpacity); }
)";

namespace {
// The state the overlay changes, put back afterwards.
struct OverlayState {
    GLboolean depth = glIsEnabled(GL_DEPTH_TEST), blend = glIsEnabled(GL_BLEND), cull = glIsEnabled(GL_CULL_FACE);
    GLint program = 0, vao = 0, texture = 0, active = 0, framebuffer = 0, srcRgb = 0, dstRgb = 0, srcAlpha = 0,
          dstAlpha = 0;
    // The active unit is read before unit 0 is selected, since the overlay binds its texture there
    // and the texture binding is a state of each unit.
    OverlayState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    }
    ~OverlayState() {
        auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        set(GL_DEPTH_TEST, depth);
        set(GL_BLEND, blend);
        set(GL_CULL_FACE, cull);
        glBlendFuncSeparate(static_cast<GLenum>(srcRgb), static_cast<GLenum>(dstRgb), static_cast<GLenum>(srcAlpha),
                            static_cast<GLenum>(dstAlpha));
        // Unit 0 is still active here, so the texture goes back where it was read; switching to
        // the caller's unit first would bind it to the wrong one.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(active));
        glBindVertexArray(static_cast<GLuint>(vao));
        glUseProgram(static_cast<GLuint>(program));
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    }
};
}  // namespace

float SceneFade::Opacity(double elapsed) {
    // The negated comparison also turns a NaN into 0.
    if (!(elapsed >= 0.0) || elapsed >= kSeconds) return 0.0f;
    // Halfway, at 0.15 seconds, half the time is left and the opacity is 0.5 * 0.5 = 0.25.
    const double left = 1.0 - elapsed / kSeconds;
    return static_cast<float>(left * left);  // quick at first, settling softly into the new scene
}

SceneFade::SceneFade() = default;

SceneFade::~SceneFade() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

// Builds the overlay's program once; false (cuts stay cuts) when the driver refuses it.
bool SceneFade::Ready() {
    if (!tried_) {
        // Set before the build, so a refusal is logged once and not compiled again at every cut.
        tried_ = true;
        auto program = std::make_unique<GlProgram>();
        std::string error;
        if (program->Build("scene fade", kVertexShader, kFragmentShader, error)) {
            program_ = std::move(program);
            // The overlay reads no vertex attributes, but the core profile still wants a vertex
            // array bound to draw.
            glGenVertexArrays(1, &emptyVao_);
        } else {
            Log::Warning("scenes change without a fade: " + error);
        }
    }
    return program_ != nullptr;
}

// Copies the image shown last into the fade's texture (made again when the size changed).
bool SceneFade::KeepShownFrame(const FrameTargets& targets) {
    const int w = targets.width(), h = targets.height();
    GLint previous = 0;
    // The copy binds separate read and draw framebuffers; binding the saved one to GL_FRAMEBUFFER
    // at the end sets both.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    if (!texture_ || w != width_ || h != height_) {
        if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
        if (!texture_) glGenTextures(1, &texture_);
        DefineColorTexture(texture_, w, h, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targets.shownFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return complete;
}

void SceneFade::BeginFrame(FrameTargets& targets, long sceneLoads, double now) {
    // Buffers made again (a new size, or the scene drawn at another scale) hold no old frame.
    const bool sameSize = targets.width() == width_ && targets.height() == height_ &&
                          targets.sceneWidth() == sceneWidth_ && targets.sceneHeight() == sceneHeight_;
    const bool cut = sceneLoads != sceneLoads_;
    // Before the first call sceneLoads_ is -1 and width_ is 0, so the first scene counts as a cut
    // but has nothing to fade from.
    const bool hadFrame = sceneLoads_ >= 0 && width_ > 0;
    sceneLoads_ = sceneLoads;
    // The copy comes last in the chain, so it is made only for a cut that can really fade, and
    // here, while the targets still hold the old image.
    if (cut && hadFrame && sameSize && Ready() &&
        (targets.shownFrameOutlivesPresent() ? KeepShownFrame(targets) : keptBeforeCut_)) {
        fading_ = true;
        startedAt_ = now;
    }
    // A copy kept by EndFrame serves just the next BeginFrame; if no cut came by then, it is no
    // longer the last frame.
    keptBeforeCut_ = false;
    width_ = targets.width();
    height_ = targets.height();
    sceneWidth_ = targets.sceneWidth();
    sceneHeight_ = targets.sceneHeight();
    if (!sameSize) fading_ = false;  // the kept image no longer fits the frame
}

void SceneFade::EndFrame(const FrameTargets& targets, double now, bool switchDue) {
    // Drawn first, because the copy below overwrites the texture the overlay samples.
    if (fading_) DrawOverlay(targets, now);
    // The last frame of a scene on its way out, kept while it is still in the page's buffer.
    if (switchDue && !targets.shownFrameOutlivesPresent() && Ready()) keptBeforeCut_ = KeepShownFrame(targets);
}

void SceneFade::DrawOverlay(const FrameTargets& targets, double now) {
    const float opacity = Opacity(now - startedAt_);
    if (opacity <= 0.0f) {
        fading_ = false;
        return;
    }
    // Over the interface, in the framebuffer it was drawn into (the full-resolution one, also
    // when the scene was drawn smaller).
    OverlayState saved;
    glViewport(0, 0, targets.width(), targets.height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so an opaque frame stays opaque: at opacity 0.25 over alpha 1 it
    // gives 0.25 + 0.75 = 1, where the colour factors would leave 0.0625 + 0.75 = 0.8125.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_->Use();
    glBindTexture(GL_TEXTURE_2D, texture_);
    SetUniform(program_->Uniform("uFrame"), 0);
    SetUniform(program_->Uniform("uOpacity"), opacity);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}
