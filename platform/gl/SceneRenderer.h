#pragma once
#include "platform/gl/Gl.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gl/FlatVertex.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlyphLayout.h"
#include "platform/gl/InstanceBatches.h"
#include "platform/gl/MeshCache.h"

class Camera;
class MeshRenderer;

/// Draws the 3D scene seen by the main camera into the bound framebuffer: sky gradient, shadow
/// map from the sun, lit meshes (opaque, then blended back to front), particles, in-world text
/// labels and, in debug mode, debug lines and spheres. Copies of one mesh are drawn with one
/// instanced call per pass, spheres at a detail fit for their size on screen, and what lies
/// outside the camera's (or, for shadow casters, the light's) view is skipped. Buffers are
/// kept between frames, so a running level draws without allocating.
class SceneRenderer {
public:
    /// Builds programs and buffers; false with `error` when the driver refuses a shader.
    bool Init(std::string& error);
    /// Draws one frame for a framebuffer of `width` x `height` pixels, then restores `target`
    /// as the bound framebuffer.
    void Draw(int width, int height, GLuint target, const FontAtlas& font, long frame);
    /// Edge of the sun's shadow map in texels (2048 unless set); applies while no map has been
    /// made, that is before the first mesh is drawn.
    void SetShadowMapSize(int texels) {
        if (!shadowFbo_ && texels > 0) shadowSize_ = texels;
    }
    int shadowMapSize() const { return shadowSize_; }
    /// Filtered shadow-map taps per shaded pixel: 4 (an edge about three texels soft) unless
    /// set to 1 (a texel soft, a quarter of the lookups).
    /// The one-tap program is built at once when Init has run, so that no level's first frame
    /// waits for its compilation.
    void SetShadowTaps(int taps) {
        shadowTaps_ = taps == 1 ? 1 : 4;
        if (mesh_.id()) MeshProgram();
    }
    int shadowTaps() const { return shadowTaps_; }
    /// The flat program (shapes, text, lines), shared with the interface renderer.
    const GlProgram& flatProgram() const { return flat_; }

private:
    struct View {
        glm::mat4 view, proj, viewProj;
        glm::vec3 position, right, up, forward;
        float pixelsPerUnit;  // screen pixels per world unit at distance 1 (perspective) or anywhere (orthographic)
        bool orthographic;
    };
    View MakeView(const Camera* camera, int width, int height) const;
    const GlProgram& MeshProgram();
    bool EnsureShadowMap();  // false when the driver cannot draw into a depth texture
    glm::mat4 ShadowMatrix(const View& view, const glm::vec3& lightDir) const;
    void DrawSky(const View& view, const Camera* camera);
    void DrawShadows(const glm::mat4& lightViewProj, long frame);
    void DrawMeshes(const View& view, const glm::mat4& lightViewProj, const Camera* camera, long frame);
    void DrawBatches(bool grouped);
    void DrawParticles(const View& view);
    void DrawLabels(const View& view, const FontAtlas& font);
    void DrawDebug(const View& view);
    void DrawFlat(GLenum mode, const glm::mat4& matrix);

    GlProgram mesh_, shadow_, sky_, particles_, flat_;
    std::unique_ptr<GlProgram> oneTap_;  // mesh_ with one shadow tap, once asked for
    bool oneTapTried_ = false;
    MeshCache meshes_;
    std::shared_ptr<const Mesh> sphere_;  // drawn at a detail chosen by its size on screen
    InstanceBatches batches_;
    GLuint instanceVbo_ = 0;
    GlyphLayout text_;
    GLuint emptyVao_ = 0;
    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    GLuint particleVao_ = 0, particleVbo_ = 0;
    GLuint flatVao_ = 0, flatVbo_ = 0;
    std::vector<float> particleData_;
    std::vector<FlatVertex> flatData_;
    struct Blended {
        float depth;
        const MeshRenderer* renderer;
        const MeshCache::Gpu* gpu;
        glm::mat4 model;
    };
    std::vector<Blended> blended_;
    bool shadowsOn_ = true;
    int shadowSize_ = 2048;  // texels along the shadow map's edge
    int shadowTaps_ = 4;
    static constexpr int kParticleFloats = 11;         // centre, corner, size, colour, streak flag
    static constexpr float kShadowHalfExtent = 24.0f;  // world units from the shadow box's centre to its sides
};
