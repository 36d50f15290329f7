#include "platform/desktop/DesktopRenderer.h"

#include "platform/Time.h"

bool DesktopRenderer::Init(std::string& error) {
    if (!font_.Load(DefaultFontPath(false), DefaultFontPath(true), error)) return false;
    return scene_.Init(error) && interface_.Init(error);
}

void DesktopRenderer::Render() {
    if (width_ <= 0 || height_ <= 0) return;
    if (!targets_.Resize(width_, height_, 4)) return;
    scene_.Draw(width_, height_, targets_.drawTarget(), font_, Time::frameCount());
    interface_.Draw(width_, height_, font_);
    drew_ = true;
}
