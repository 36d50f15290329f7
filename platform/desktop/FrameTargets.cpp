/*
 * Allocates the GL renderbuffers a frame is drawn into and passes the finished picture on to the
 * window or into memory. Resize has to run first, with a GL context current; drawing then goes to
 * drawTarget(), Present shows the result and ReadPixels fetches it. While multisampling is on, a
 * drawing reaches resolveFbo_ only through Present, so ReadPixels called before Present returns
 * the earlier picture.
 */
#include "platform/desktop/FrameTargets.h"

#include <algorithm>

FrameTargets::~FrameTargets() { Release(); }

// GL ignores the name 0 when deleting, so this works on a new or partly built object and can be
// repeated. Zeroing the names matters beyond that: drawTarget() and Present pick their path by
// whether msaaFbo_ is 0.
void FrameTargets::Release() {
    GLuint fbos[2] = {msaaFbo_, resolveFbo_};
    GLuint rbs[4] = {msaaColor_, msaaDepth_, resolveColor_, resolveDepth_};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(4, rbs);
    msaaFbo_ = msaaColor_ = msaaDepth_ = resolveFbo_ = resolveColor_ = resolveDepth_ = 0;
}

bool FrameTargets::Resize(int width, int height, int samples) {
    // A 0 x 0 request becomes 1 x 1, so the storage and the blit rectangles are never empty.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_ && resolveFbo_) return true;
    Release();
    width_ = width;
    height_ = height;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 8 samples where the driver allows 4 gives 4; a result of 1 or less skips the
    // multisampled buffers altogether.
    samples_ = std::min(samples, static_cast<int>(maxSamples));
    if (samples_ > 1) {
        glGenFramebuffers(1, &msaaFbo_);
        glGenRenderbuffers(1, &msaaColor_);
        glGenRenderbuffers(1, &msaaDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Without multisampling the picture is rougher but correct.
            glDeleteFramebuffers(1, &msaaFbo_);
            // With the name at 0, drawTarget() hands out resolveFbo_ and Present leaves out the
            // resolve step.
            msaaFbo_ = 0;
            samples_ = 0;
        }
    }
    glGenFramebuffers(1, &resolveFbo_);
    glGenRenderbuffers(1, &resolveColor_);
    // The single-sample target has its own depth buffer because scenes are drawn straight into it
    // when there is no msaaFbo_.
    glGenRenderbuffers(1, &resolveDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resolveDepth_);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void FrameTargets::Present(int windowWidth, int windowHeight) {
    if (msaaFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        // A multisample resolve needs source and destination rectangles of the same size, so
        // scaling to the window is left to the second blit.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTargets::ReadPixels(std::vector<std::uint8_t>& rgba) const {
    rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    std::vector<std::uint8_t> bottomUp(rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    // GL returns the bottom row first, so rows are copied in reverse: with height_ 3, output row 0
    // comes from row 2 and output row 2 from row 0.
    for (int y = 0; y < height_; ++y)
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(height_ - 1 - y) * row, row, rgba.data() + y * row);
}
