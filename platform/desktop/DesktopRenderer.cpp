/*
 * Loads one font atlas and sets up the scene and interface painters, then draws each frame with
 * both, the scene first.
 */
#include "platform/desktop/DesktopRenderer.h"

#include "platform/Log.h"
#include "platform/loop/Time.h"

bool DesktopRenderer::Init(std::string& error) {
    if (!font_.Load(DefaultFontPath(false), DefaultFontPath(true), error)) return false;
    return scene_.Init(error) && interface_.Init(error);
}

void DesktopRenderer::Render() {
    // The desktop loop passes 0 x 0 while minimised; returning here leaves drew_ as it was, so the
    // skipped frame isn't marked drawn.
    if (width_ <= 0 || height_ <= 0) return;
    if (!targets_.Resize(width_, height_, 4)) return;
    scene_.Draw(width_, height_, targets_.drawTarget(), font_, Time::frameCount());
    interface_.Draw(width_, height_, font_);
    drew_ = true;
    // A driver error means a bug in the renderer; say so once rather than every frame.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR && !reportedGlError_) {
        // Not cleared in Render, so later errors stay unlogged even if their code differs.
        reportedGlError_ = true;
        Log::Error("OpenGL error " + std::to_string(error) + " while drawing frame " +
                   std::to_string(Time::frameCount()));
    }
}
