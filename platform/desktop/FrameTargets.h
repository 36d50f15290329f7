#pragma once
#include "platform/desktop/Gl.h"

#include <cstdint>
#include <vector>

/// The offscreen framebuffers a frame is drawn into: a multisampled one (where the driver has
/// multisampling) and a single-sample one it resolves into, which is shown and read back.
/// Drawing offscreen keeps multisampling independent of what the window system offers.
class FrameTargets {
public:
    ~FrameTargets();
    /// (Re)creates the buffers for `width` x `height` with up to `samples` samples.
    bool Resize(int width, int height, int samples);
    /// The framebuffer to draw into.
    GLuint drawTarget() const { return msaaFbo_ ? msaaFbo_ : resolveFbo_; }
    /// Resolves the multisampled image (if any) and copies it to the window's framebuffer.
    void Present(int windowWidth, int windowHeight);
    /// Reads the resolved image, rows from the top (RGBA, 8 bits each).
    void ReadPixels(std::vector<std::uint8_t>& rgba) const;
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    void Release();
    GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0, resolveDepth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
};
