#pragma once
#include "platform/gl/Gl.h"

#include <cstdint>
#include <memory>
#include <vector>

class GlProgram;

/// Gives `texture` an empty RGBA8 image of `width` x `height`, clamped at its edges and read with
/// `filter` (GL_LINEAR or GL_NEAREST): the colour texture of an offscreen framebuffer.
void DefineColorTexture(GLuint texture, int width, int height, GLint filter);

/// The offscreen framebuffers a frame is drawn into: a multisampled one (where the driver has
/// multisampling) and a single-sample one it resolves into, which is shown and read back.
/// Drawing offscreen keeps multisampling independent of what the window system offers.
///
/// The 3D scene may be drawn at a share of the frame's resolution (ResolutionScale): its
/// buffers are then that much smaller, and FinishScene draws the resolved scene enlarged into
/// a full-resolution buffer of its own, where the interface is drawn sharp on top and which is
/// shown and read back. At scale 1 the scene's resolve target is that buffer. In a browser the
/// enlarged scene and the interface go straight into the page's own buffer instead: a copy of
/// the whole frame less, which a software WebGL pays for at every pixel of a phone's screen.
///
/// The enlargement and the copy to the window are full-screen draws with a small program of our
/// own rather than glBlitFramebuffer, and so is the desktop's resolve: a software driver (Mesa's
/// llvmpipe) compiles a fresh blit shader for every kind of blit in every run, ~30 ms apiece,
/// while our programs come from its shader cache; and a blit stands outside any pass, so the
/// interface drawn after it would load the whole image back. A browser (no multisampled
/// textures in WebGL 2) resolves by a blit.
class FrameTargets {
public:
    FrameTargets();
    ~FrameTargets();
    /// (Re)creates the buffers for a frame of `width` x `height` with up to `samples` samples,
    /// the scene drawn at `sceneScale` of that (at least one pixel each way).
    bool Resize(int width, int height, int samples, float sceneScale = 1.0f);
    /// Whether a scene drawn at exactly half the resolution is enlarged by doubling its pixels
    /// rather than filtering them (a software rasteriser's choice); applies from the next Resize.
    void SetDoubleHalfScale(bool on) { doubleHalf_ = on; }
    /// GL_NEAREST while the scene is enlarged by doubling its pixels, else GL_LINEAR.
    GLint sceneFilter() const { return sceneFilter_; }
    /// The framebuffer the scene is drawn into, and its size.
    GLuint drawTarget() const { return msaaFbo_ ? msaaFbo_ : resolveFbo_; }
    int sceneWidth() const { return sceneWidth_; }
    int sceneHeight() const { return sceneHeight_; }
    /// After the scene: when it was drawn smaller, resolves it and draws it enlarged into the
    /// full-resolution buffer. Leaves the framebuffer the interface is drawn into bound, with a
    /// viewport of the whole frame.
    void FinishScene();
    /// The single-sample framebuffer that holds the image shown last, until the next frame is
    /// drawn into it (a read framebuffer for copies; full resolution).
    GLuint shownFramebuffer() const { return ShownFbo(); }
    /// Whether the shown image can still be read once presented. Not when it is the page's own
    /// buffer, which the browser clears after compositing it: keep a copy before presenting.
    bool shownFrameOutlivesPresent() const { return !direct_; }
    /// Resolves the multisampled image (if any) and copies it to the window's framebuffer.
    void Present(int windowWidth, int windowHeight);
    /// Reads the shown image, rows from the top (RGBA, 8 bits each).
    void ReadPixels(std::vector<std::uint8_t>& rgba) const;
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    void Release();
    bool DrawPathReady();
    void Resolve() const;
    void DrawTexture(GLuint texture, GLuint framebuffer, int width, int height) const;
    bool Scaled() const { return finalFbo_ != 0 || direct_; }
    GLuint ShownFbo() const { return direct_ ? 0 : finalFbo_ ? finalFbo_ : resolveFbo_; }
    GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0, resolveDepth_ = 0;
    GLuint finalFbo_ = 0, finalColor_ = 0;  // full resolution, while the scene is drawn smaller
    bool direct_ = false;                   // the browser's: the page's buffer serves as the final one
    int width_ = 0, height_ = 0, samples_ = 0, askedSamples_ = -1;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    GLint sceneFilter_ = GL_LINEAR;
    bool doubleHalf_ = false;
    bool msaaIsTexture_ = false;     // the draw path: a multisampled texture the resolve reads
    mutable bool resolved_ = false;  // the resolve target holds the current frame
    // The draw path's programs (null until built; unusable: blits instead).
    std::unique_ptr<GlProgram> resolveProgram_, presentProgram_;
    GLuint emptyVao_ = 0;
    bool drawPathTried_ = false;
};
