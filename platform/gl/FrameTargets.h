#pragma once
#include "platform/gl/Gl.h"

#include <cstdint>
#include <memory>
#include <vector>

class GlProgram;

/// The offscreen framebuffers a frame is drawn into: a multisampled one (where the driver has
/// multisampling) and a single-sample one it resolves into, which is shown and read back.
/// Drawing offscreen keeps multisampling independent of what the window system offers.
///
/// On the desktop the resolve and the copy to the window are two full-screen draws with small
/// programs of our own rather than glBlitFramebuffer: a software driver (Mesa's llvmpipe)
/// compiles a fresh blit shader for every kind of blit in every run, ~30 ms apiece, while our
/// programs come from its shader cache. A browser (no multisampled textures in WebGL 2) blits.
class FrameTargets {
public:
    FrameTargets();
    ~FrameTargets();
    /// (Re)creates the buffers for `width` x `height` with up to `samples` samples.
    bool Resize(int width, int height, int samples);
    /// The framebuffer to draw into.
    GLuint drawTarget() const { return msaaFbo_ ? msaaFbo_ : resolveFbo_; }
    /// The single-sample framebuffer that holds the image shown last, until the next frame is
    /// presented (a read framebuffer for copies).
    GLuint shownFramebuffer() const { return resolveFbo_; }
    /// Resolves the multisampled image (if any) and copies it to the window's framebuffer.
    void Present(int windowWidth, int windowHeight);
    /// Reads the resolved image, rows from the top (RGBA, 8 bits each).
    void ReadPixels(std::vector<std::uint8_t>& rgba) const;
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    void Release();
    bool DrawPathReady();
    void Resolve() const;
    GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0, resolveDepth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
    bool msaaIsTexture_ = false;     // the draw path: a multisampled texture the resolve reads
    mutable bool resolved_ = false;  // the resolve target holds the current frame
    // The draw path's programs (null until built; unusable: blits instead).
    std::unique_ptr<GlProgram> resolveProgram_, presentProgram_;
    GLuint emptyVao_ = 0;
    bool drawPathTried_ = false;
};
