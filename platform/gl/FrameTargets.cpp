#include "platform/gl/FrameTargets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/Shaders.h"

namespace {
// Desktop GL reads a multisampled texture in a shader; WebGL 2 has none, and resolves by a blit.
#if !defined(__EMSCRIPTEN__)
constexpr bool kMultisampledTextures = true;
constexpr bool kPageBuffer = false;
#else
constexpr bool kMultisampledTextures = false;
// In a browser the enlarged scene and the interface go straight into the page's own buffer.
constexpr bool kPageBuffer = true;
#endif

// The mean of a pixel's samples, as a multisample resolve gives.
constexpr const char* kResolveFragment = R"(
uniform sampler2DMS uColor;
uniform int uSamples;
layout(location = 0) out vec4 fragColor;
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < uSamples; ++i) sum += texelFetch(uColor, at, i);
    fragColor = sum / float(uSamples);
}
)";
constexpr const char* kPresentFragment = R"(
in vec2 vUv;
uniform sampler2D uColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uColor, vUv); }
)";

// The state a full-screen draw changes, put back afterwards.
struct SavedState {
    GLboolean depth = glIsEnabled(GL_DEPTH_TEST), blend = glIsEnabled(GL_BLEND), cull = glIsEnabled(GL_CULL_FACE),
              scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLint program = 0, vao = 0, texture = 0, active = 0;
    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
    }
    ~SavedState() {
        auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        set(GL_DEPTH_TEST, depth);
        set(GL_BLEND, blend);
        set(GL_CULL_FACE, cull);
        set(GL_SCISSOR_TEST, scissor);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(active));
        glBindVertexArray(static_cast<GLuint>(vao));
        glUseProgram(static_cast<GLuint>(program));
    }
};
}  // namespace

FrameTargets::FrameTargets() = default;

FrameTargets::~FrameTargets() {
    Release();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

void FrameTargets::Release() {
    GLuint fbos[2] = {msaaFbo_, resolveFbo_};
    GLuint rbs[2] = {msaaDepth_, resolveDepth_};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(2, rbs);
    if (msaaIsTexture_) {
        glDeleteTextures(1, &msaaColor_);
    } else {
        glDeleteRenderbuffers(1, &msaaColor_);
    }
    glDeleteTextures(1, &resolveColor_);
    glDeleteTextures(1, &finalColor_);
    glDeleteFramebuffers(1, &finalFbo_);
    msaaFbo_ = msaaColor_ = msaaDepth_ = resolveFbo_ = resolveColor_ = resolveDepth_ = 0;
    finalFbo_ = finalColor_ = 0;
    msaaIsTexture_ = false;
    direct_ = false;
}

// Builds the draw path's programs once (the resolve's only where multisampled textures exist);
// false (the blits serve) when the driver refuses them.
bool FrameTargets::DrawPathReady() {
    if (!drawPathTried_) {
        drawPathTried_ = true;
        auto resolve = std::make_unique<GlProgram>();
        auto present = std::make_unique<GlProgram>();
        std::string error;
        if ((!kMultisampledTextures ||
             resolve->Build("resolve", shaders::kFullScreenVertex, kResolveFragment, error)) &&
            present->Build("present", shaders::kFullScreenVertex, kPresentFragment, error)) {
            if (kMultisampledTextures) resolveProgram_ = std::move(resolve);
            presentProgram_ = std::move(present);
            glGenVertexArrays(1, &emptyVao_);
        } else {
            Log::Warning("the frame is shown by blitting: " + error);
        }
    }
    return presentProgram_ != nullptr;
}

void DefineColorTexture(GLuint texture, int width, int height, GLint filter) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

namespace {
// A single-sample colour buffer for the bound framebuffer: a texture, which the draw path reads
// and a blit can fill.
GLuint MakeColor(int width, int height, GLint filter = GL_LINEAR) {
    GLuint color = 0;
    glGenTextures(1, &color);
    DefineColorTexture(color, width, height, filter);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    return color;
}
}  // namespace

bool FrameTargets::Resize(int fullWidth, int fullHeight, int samples, float sceneScale) {
    const int width = std::max(fullWidth, 1), height = std::max(fullHeight, 1);
    const float scale = std::clamp(std::isfinite(sceneScale) ? sceneScale : 1.0f, 0.0f, 1.0f);
    const int sceneW = std::clamp(static_cast<int>(std::lround(width * scale)), 1, width);
    const int sceneH = std::clamp(static_cast<int>(std::lround(height * scale)), 1, height);
    // Each pixel of a scene at exactly half becomes a 2 x 2 block: a filter there would blend
    // four texels for every pixel of the screen, a third of the enlargement on a software
    // rasteriser, for a picture only a little softer.
    const GLint filter = doubleHalf_ && scale == 0.5f ? GL_NEAREST : GL_LINEAR;
    resolved_ = false;
    if (width == width_ && height == height_ && sceneW == sceneWidth_ && sceneH == sceneHeight_ &&
        samples == askedSamples_ && filter == sceneFilter_ && resolveFbo_)
        return true;
    Release();
    width_ = width;
    height_ = height;
    askedSamples_ = samples;
    direct_ = kPageBuffer && (sceneW != width || sceneH != height);
    if (!direct_ && (sceneW != width || sceneH != height)) {
        glGenFramebuffers(1, &finalFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, finalFbo_);
        finalColor_ = MakeColor(width, height);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Release();
            return false;
        }
    }
    sceneWidth_ = sceneW;
    sceneHeight_ = sceneH;
    sceneFilter_ = filter;
    [[maybe_unused]] const bool msaaTexture = DrawPathReady() && resolveProgram_ != nullptr;
    GLint maxSamples = 0;
#if !defined(__EMSCRIPTEN__)
    glGetIntegerv(msaaTexture ? GL_MAX_COLOR_TEXTURE_SAMPLES : GL_MAX_SAMPLES, &maxSamples);
#else
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
#endif
    samples_ = std::min(samples, static_cast<int>(maxSamples));
    if (samples_ > 1) {
        glGenFramebuffers(1, &msaaFbo_);
        glGenRenderbuffers(1, &msaaDepth_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
#if !defined(__EMSCRIPTEN__)
        if (msaaTexture) {
            msaaIsTexture_ = true;
            glGenTextures(1, &msaaColor_);
            glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, msaaColor_);
            glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples_, GL_RGBA8, sceneW, sceneH, GL_TRUE);
            glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, msaaColor_, 0);
        }
#endif
        if (!msaaIsTexture_) {
            glGenRenderbuffers(1, &msaaColor_);
            glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, sceneW, sceneH);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, sceneW, sceneH);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Without multisampling the picture is rougher but correct.
            glDeleteFramebuffers(1, &msaaFbo_);
            msaaFbo_ = 0;
            samples_ = 0;
        }
    }
    glGenFramebuffers(1, &resolveFbo_);
    glGenRenderbuffers(1, &resolveDepth_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    // A texture, so that the present (or the enlargement) can read it.
    resolveColor_ = MakeColor(sceneW, sceneH, filter);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sceneW, sceneH);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resolveDepth_);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

// Brings the multisampled image into the resolve target, once per frame.
void FrameTargets::Resolve() const {
    if (resolved_ || !msaaFbo_) return;
    resolved_ = true;
    if (msaaIsTexture_) {
#if !defined(__EMSCRIPTEN__)
        SavedState saved;
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glViewport(0, 0, sceneWidth_, sceneHeight_);
        resolveProgram_->Use();
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, msaaColor_);
        SetUniform(resolveProgram_->Uniform("uColor"), 0);
        SetUniform(resolveProgram_->Uniform("uSamples"), samples_);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
#endif
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, sceneWidth_, sceneHeight_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws `texture` over the whole of `framebuffer`, `width` x `height`, with the present program.
void FrameTargets::DrawTexture(GLuint texture, GLuint framebuffer, int width, int height) const {
    SavedState saved;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    presentProgram_->Use();
    glBindTexture(GL_TEXTURE_2D, texture);
    SetUniform(presentProgram_->Uniform("uColor"), 0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void FrameTargets::FinishScene() {
    if (Scaled()) {
        Resolve();
        if (presentProgram_) {
            // A draw rather than a blit: the enlargement and the interface drawn over it are
            // then one pass over the full-resolution buffer, where a blit (outside any pass)
            // has the interface's pass load back the whole image it wrote.
            DrawTexture(resolveColor_, ShownFbo(), width_, height_);
        } else {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, ShownFbo());
            glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, Scaled() ? ShownFbo() : drawTarget());
    glViewport(0, 0, width_, height_);
}

void FrameTargets::Present(int windowWidth, int windowHeight) {
    if (direct_) return;  // the frame is in the page's buffer already
    if (!Scaled()) Resolve();
    if (presentProgram_) {
        DrawTexture(Scaled() ? finalColor_ : resolveColor_, 0, windowWidth, windowHeight);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ShownFbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTargets::ReadPixels(std::vector<std::uint8_t>& rgba) const {
    if (!Scaled()) Resolve();
    rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    std::vector<std::uint8_t> bottomUp(rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ShownFbo());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(height_ - 1 - y) * row, row, rgba.data() + y * row);
}
