#include "platform/gl/DesktopRenderer.h"

#include "platform/Log.h"
#include "platform/gl/Multisampling.h"
#include "platform/loop/Time.h"

bool DesktopRenderer::Prepare(std::string& error) {
    prepared_ = font_.Read(DefaultFontPath(false), DefaultFontPath(true), error, DefaultAtlasPath());
    return prepared_;
}

bool DesktopRenderer::Init(std::string& error) {
    if (!prepared_ && !Prepare(error)) return false;
    prepared_ = false;
    if (font_.fromFile())
        Log::Info("fonts: atlas read from " + DefaultAtlasPath().string());
    else
        Log::Info("fonts: no atlas for the fonts in " + FontFolder().string() +
                  "; glyphs are baked as text needs them");
    const GLubyte* device = glGetString(GL_RENDERER);
    UseDevice(device ? reinterpret_cast<const char*>(device) : "");
    if (!font_.Upload()) {
        error = "the font atlas was not read";
        return false;
    }
    return scene_.Init(error) && interface_.Init(scene_.flatProgram());
}

void DesktopRenderer::UseDevice(std::string name) {
    device_ = std::move(name);
    tier_ = TierOf(device_);
    samples_ = SamplesFor(tier_);
    scene_.SetShadowMapSize(ShadowMapSizeFor(tier_));
    scene_.SetShadowTaps(ShadowTapsFor(tier_));
    targets_.SetDoubleHalfScale(DoublesHalfScale(tier_));
    if (!resolution_.fixed()) resolution_.Adapt(StartingSceneScaleFor(tier_));
}

void DesktopRenderer::Render() {
    if (width_ <= 0 || height_ <= 0) return;
    // The time since the last drawing is what the last frame cost (or the period, when the
    // loop waited for it); it chooses the scale this one is drawn at.
    const auto now = std::chrono::steady_clock::now();
    if (drawings_ > 0)
        if (resolution_.FrameDone(std::chrono::duration<double>(now - lastDrawn_).count(), period_))
            Log::Info("resolution: the scene is drawn at " + std::to_string(int(resolution_.scale() * 100.0f + 0.5f)) +
                      "% of the screen's");
    lastDrawn_ = now;
    if (!targets_.Resize(width_, height_, samples_, resolution_.scale())) return;
    // Counted in drawings, not frames: a long frame runs as several frames drawn once.
    ++drawings_;
    fade_.BeginFrame(targets_, Engine::sceneLoads(), Time::realtimeSinceStartup());
    scene_.Draw(targets_.sceneWidth(), targets_.sceneHeight(), targets_.drawTarget(), font_, drawings_);
    targets_.FinishScene();
    interface_.Draw(width_, height_, font_);
    fade_.EndFrame(targets_, Time::realtimeSinceStartup(), Engine::sceneSwitchDue());
    drew_ = true;
    // A driver error means a bug in the renderer; say so once rather than every frame. In a
    // browser, asking for errors waits until the graphics process has drawn the frame, so
    // there it is asked on the first frame and every 600th only.
#if defined(__EMSCRIPTEN__)
    const bool checkErrors = drawings_ % 600 == 1;
#else
    const bool checkErrors = true;
#endif
    if (const GLenum error = checkErrors ? glGetError() : GL_NO_ERROR; error != GL_NO_ERROR && !reportedGlError_) {
        reportedGlError_ = true;
        Log::Error("OpenGL error " + std::to_string(error) + " while drawing frame " +
                   std::to_string(Time::frameCount()));
    }
}
