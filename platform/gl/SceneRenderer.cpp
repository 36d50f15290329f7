/*
 * Draws the 3D scene into a framebuffer in a fixed order: shadow map, opaque meshes, sky, blended
 * meshes, particles, world-space labels and debug shapes. Init must succeed before Draw, which
 * works out one View and hands it to the passes. Both mesh passes cull by bounding sphere, collect
 * copies in batches_ and draw them instanced through DrawBatches, while labels and debug shapes
 * share flatData_ and DrawFlat. Passes rely on GL state left by those before them, above all the
 * depth test, which stays on from the meshes to the labels, so their order matters.
 */
#include "platform/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Log.h"
#include "platform/camera/CameraTargetGroup.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/gl/Shaders.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SphereDetail.h"
#include "platform/scenes/SceneObjects.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/Canvas.h"

namespace {
glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Checks `t` itself and then every ancestor; DrawLabels uses it to leave out texts that belong to
// the interface.
bool UnderCanvas(const Transform& t) {
    for (const Transform* p = &t; p; p = p->parent())
        if (p->gameObject().GetComponent<Canvas>()) return true;
    return false;
}

MeshInstance LitInstance(const MeshRenderer& r, const glm::mat4& model) {
    const Material* m = r.drawMaterial();
    const Color c = m ? m->color() : Color::White();
    const Color e = m ? m->GetColor(Material::EmissionColor) : Color::Black();
    // The inverse transpose keeps normals perpendicular to their surface when the scale is uneven:
    // a scale of (2, 1, 1) multiplies a normal's x by 0.5. A renderer without a material comes out
    // white, lit, without emission and with smoothness 0.3.
    return {model, glm::transpose(glm::inverse(glm::mat3(model))), glm::vec4(c.r, c.g, c.b, c.a),
            glm::vec4(e.r, e.g, e.b, m ? Math::Clamp01(m->smoothness()) : 0.3f), m && m->unlit() ? 1.0f : 0.0f};
}

// Points the per-instance attributes of the bound vertex array at the copies from `first` on
// in the bound array buffer. GL 3.3 and ES 3.0 have no base instance, so each batch moves
// the pointers instead.
void PointInstanceAttributes(int first) {
    const GLsizei stride = sizeof(MeshInstance);
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(MeshInstance);
    auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offset));
        // A divisor of 1 moves the attribute on once per copy instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    };
    // Locations 0 and 1 hold the mesh's position and normal. A matrix takes one location per
    // column, so the model fills 2 to 5 and the normal matrix 6 to 8; the numbers must agree with
    // the shaders.
    for (GLuint c = 0; c < 4; ++c) attribute(2 + c, 4, offsetof(MeshInstance, model) + c * sizeof(glm::vec4));
    for (GLuint c = 0; c < 3; ++c) attribute(6 + c, 3, offsetof(MeshInstance, normalMatrix) + c * sizeof(glm::vec3));
    attribute(9, 4, offsetof(MeshInstance, color));
    attribute(10, 4, offsetof(MeshInstance, emissionSmoothness));
    attribute(11, 1, offsetof(MeshInstance, unlit));
}

// A renderer's mesh as this frame places it: its GPU copy, world matrix and bounding sphere.
struct Placed {
    const MeshCache::Gpu* gpu = nullptr;
    glm::mat4 model{1.0f};
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

// False when `r` has no mesh to draw or its bounding sphere lies outside `frustum`.
bool PlaceInside(MeshCache& meshes, const MeshRenderer& r, const Frustum& frustum, long frame, Placed& out) {
    // Asked for before the frustum test, so a mesh out of view still counts as used and is not
    // swept away because the camera looked elsewhere for a while.
    out.gpu = meshes.Get(r.mesh(), frame);
    if (!out.gpu) return false;
    out.model = r.transform().localToWorldMatrix();
    WorldBoundingSphere(out.model, out.gpu->centre, out.gpu->radius, out.centre, out.radius);
    return !frustum.Excludes(out.centre, out.radius);
}
}  // namespace

bool SceneRenderer::Init(std::string& error) {
    // Stops at the first program that fails, with its message in `error`, before any buffer or
    // vertex array is made here.
    if (!mesh_.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error) ||
        !shadow_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error) ||
        !sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error) ||
        !particles_.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment, error) ||
        !flat_.Build("flat", shaders::kFlatVertex, shaders::kFlatFragment, error))
        return false;
    glGenVertexArrays(1, &emptyVao_);
    // Renderers are compared with this pointer: those that use this very mesh are drawn with a
    // sphere whose detail suits their size.
    sphere_ = BuiltinMesh("sphere");
    glGenBuffers(1, &instanceVbo_);

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // One vertex is position (3 floats), corner (2), size (1), colour (4) and the streak flag (1),
    // at float offsets 0, 3, 5, 6 and 10. That makes eleven, which kParticleFloats and the
    // insertions in DrawParticles must match.
    const GLsizei stride = kParticleFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(10 * sizeof(float)));

    glGenVertexArrays(1, &flatVao_);
    glGenBuffers(1, &flatVbo_);
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    SetupFlatAttributes();
    glBindVertexArray(0);
    particleData_.reserve(4096 * kParticleFloats);
    flatData_.reserve(8192);
    return true;
}

// The shadow map is made when the first mesh is drawn, not at start-up: 2048 x 2048 depth
// texels (on a desktop graphics processor) are 16 MB that a software driver allocates and clears on the first frame's
// path, and the first scenes (logo, loading) have no meshes at all.
bool SceneRenderer::EnsureShadowMap() {
    // The framebuffer's name also marks that the map was tried, so a driver that found it
    // incomplete is not asked again each frame.
    if (shadowFbo_) return shadowsOn_;
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With a compare mode, sampling returns the outcome of the depth test instead of the depth,
    // and linear filtering may blend the outcomes of neighbouring texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum noColor = GL_NONE;
    glDrawBuffers(1, &noColor);  // depth only: without these the framebuffer is incomplete in 3.3
    glReadBuffer(GL_NONE);
    shadowsOn_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Leaves the default framebuffer bound, not the caller's; DrawShadows and Draw bind their own
    // afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return shadowsOn_;
}

SceneRenderer::View SceneRenderer::MakeView(const Camera* camera, int width, int height) const {
    // A height of 0, as a minimised window can have, would otherwise divide by zero.
    const float aspect = float(width) / float(std::max(height, 1));
    View v;
    if (camera) {
        v.view = camera->viewMatrix();
        v.proj = camera->projectionMatrix(aspect);
        const Transform& t = camera->transform();
        v.position = t.position();
        v.right = t.right();
        v.up = t.up();
        v.forward = t.forward();
    } else {
        // No camera: look at the origin from behind and above, so a bare scene still shows.
        v.position = {0, 6, -12};
        v.forward = glm::normalize(-v.position);
        const glm::quat rotation = Math::LookRotation(v.forward);
        v.right = rotation * Math::Right;
        v.up = rotation * Math::Up;
        const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1), v.position) * glm::mat4_cast(rotation);
        // The camera looks along its +Z axis, while glm::perspective expects the view along -Z, so
        // z is mirrored after the inverse.
        v.view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
        v.proj = glm::perspective(glm::radians(60.0f), aspect, 0.3f, 1000.0f);
    }
    v.viewProj = v.proj * v.view;
    // Screen pixels covered by one unit at distance 1, or at any distance when orthographic. With
    // a 60 degree view and a height of 1080, proj[1][1] is about 1.732 and this is about 935.
    v.pixelsPerUnit = v.proj[1][1] * 0.5f * float(height);
    // The last element is 1 in an orthographic projection and 0 in a perspective one.
    v.orthographic = v.proj[3][3] == 1.0f;
    return v;
}

glm::mat4 SceneRenderer::ShadowMatrix(const View& view, const glm::vec3& lightDir) const {
    // A box around the part of the scene in front of the camera; snapped to whole shadow texels
    // so the shadow edges do not crawl while the camera moves.
    const float half = kShadowHalfExtent;
    const glm::vec3 focus = view.position + view.forward * 14.0f;
    // lookAt breaks down when the up vector runs along the view direction, so a nearly vertical
    // light takes the Z axis instead.
    const glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : Math::Up;
    glm::mat4 lightView = glm::lookAt(glm::vec3(0), lightDir, up);
    glm::vec4 f = lightView * glm::vec4(focus, 1.0f);
    // World size of one shadow texel. If the half extent were 32 and the map 2048 wide, it would
    // be 0.03125, and a focus at x = 10.05 would snap down to 321 texels, or 10.03125.
    const float texel = 2.0f * half / shadowSize_;
    f.x = std::floor(f.x / texel) * texel;
    f.y = std::floor(f.y / texel) * texel;
    // Points ahead of the light have negative z in its space, so -f.z is the focus's distance
    // along the light. The box reaches 80 units either side of it, which takes in casters well
    // before the focus.
    const glm::mat4 proj = glm::ortho(f.x - half, f.x + half, f.y - half, f.y + half, -f.z - 80.0f, -f.z + 80.0f);
    return proj * lightView;
}

void SceneRenderer::Draw(int width, int height, GLuint target, const FontAtlas& font, long frame) {
    const Camera* camera = Camera::main();
    const View view = MakeView(camera, width, height);
    const Light* light = Light::main();
    // The direction used without a light is the exact opposite of the one in DrawMeshes; change
    // both together, or shadows and shading will disagree.
    const glm::vec3 lightDir =
        light ? Math::Normalized(light->direction()) : glm::normalize(glm::vec3(0.35f, -1.0f, -0.45f));
    const glm::mat4 lightViewProj = ShadowMatrix(view, lightDir);
    // Without meshes nothing casts or receives a shadow: no pass, and no map to sample.
    const bool anyMesh = !MeshRenderer::All().empty();
    // The map is asked for before the light's own setting, so once there are meshes DrawMeshes has
    // a depth texture to bind even while the light's shadows are off.
    const bool shadows = anyMesh && EnsureShadowMap() && (!light || light->shadows());
    if (shadows) DrawShadows(lightViewProj, frame);

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    // glClear leaves the depth alone while the depth mask is off, so the mask is switched on
    // first.
    glDepthMask(GL_TRUE);
    // Only the depth is cleared: the sky fills every pixel the opaque meshes leave, so the old
    // colour is never seen. A browser is told so, and its graphics side need not keep it.
#if defined(__EMSCRIPTEN__)
    const GLenum color = GL_COLOR_ATTACHMENT0;
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &color);
#endif
    glClear(GL_DEPTH_BUFFER_BIT);
    // A matrix of zeros tells DrawMeshes that there are no shadows; it compares against exactly
    // that to set uShadows.
    DrawMeshes(view, shadows ? lightViewProj : glm::mat4(0.0f), camera, frame);
    DrawParticles(view);
    DrawLabels(view, font);
    if (DebugDraw::enabled()) DrawDebug(view);
    // Last, because the batches point at the cache's entries: freeing one before its draw would
    // leave a dangling pointer. By now this frame's meshes also carry its number.
    meshes_.Sweep(frame);
}

void SceneRenderer::DrawSky(const View& view, const Camera* camera) {
    glEnable(GL_DEPTH_TEST);
    // The sky lies at the far plane, where the cleared depth is also 1, so equal depths must pass;
    // GL_LESS would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    sky_.Use();
    const Color horizon = camera ? camera->backgroundColor() : Color(0.87f, 0.93f, 1.0f);
    const Color top = camera ? camera->skyColor() : Color(0.45f, 0.7f, 0.98f);
    SetUniform(sky_.Uniform("uInverseViewProj"), glm::inverse(view.viewProj));
    SetUniform(sky_.Uniform("uHorizon"), Rgb(horizon));
    SetUniform(sky_.Uniform("uTop"), Rgb(top));
    // The gradient is switched off only by a camera that says so; without a camera it is on.
    SetUniform(sky_.Uniform("uGradient"), camera && !camera->gradientSky() ? 0 : 1);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawShadows(const glm::mat4& lightViewProj, long frame) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the light, more on steep faces, so that lit surfaces do
    // not shadow themselves through rounding.
    glPolygonOffset(1.5f, 2.0f);
    shadow_.Use();
    SetUniform(shadow_.Uniform("uLightViewProj"), lightViewProj);
    // Casters are kept by the light's box, not the camera's view: one outside the picture can
    // still throw its shadow into it.
    const Frustum box(lightViewProj);
    // The light's projection is orthographic, so a sphere's size in the map depends on its radius
    // alone and not on its distance.
    const float texelsPerUnit = float(shadowSize_) / (2.0f * kShadowHalfExtent);
    batches_.Clear();
    for (const MeshRenderer* r : MeshRenderer::All()) {
        if (!r->castShadows()) continue;
        const Material* m = r->drawMaterial();
        // A depth map holds a caster whole or not at all, so the cut is at half: a material with
        // alpha 0.4 throws no shadow, one with 0.6 a full one.
        if (m && m->color().a < 0.5f) continue;
        Placed p;
        if (!PlaceInside(meshes_, *r, box, frame, p)) continue;
        // Exchanged only after the culling test, which used the bounds of the renderer's own mesh.
        if (r->mesh() == sphere_) p.gpu = meshes_.Get(SphereForRadius(p.radius * texelsPerUnit), frame);
        if (!p.gpu) continue;
        // Only the matrix carries information for this depth-only pass; the normal matrix and
        // colours are fillers.
        batches_.Add(p.gpu, MeshInstance{p.model, glm::mat3(1.0f), glm::vec4(0.0f), glm::vec4(0.0f), 0.0f});
    }
    DrawBatches(true);
    // Left on, the offset would also shift the depths of the meshes drawn next.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// The mesh program for the shadow filter asked for; the one-tap variant (a software
// rasteriser's) is built when first asked for, and the four-tap one serves when the driver
// refuses it.
const GlProgram& SceneRenderer::MeshProgram() {
    if (shadowTaps_ != 1) return mesh_;
    if (!oneTapTried_) {
        // Set before the build, so a refused variant is reported once and not compiled again every
        // frame.
        oneTapTried_ = true;
        auto program = std::make_unique<GlProgram>();
        const std::string header = std::string(GlProgram::kNativeHeader) + shaders::kOneShadowTap;
        std::string error;
        if (program->Build("mesh, one shadow tap", shaders::kMeshVertex, shaders::kMeshFragment, error, header.c_str()))
            oneTap_ = std::move(program);
        else
            Log::Warning("shadows keep four taps: " + error);
    }
    return oneTap_ ? *oneTap_ : mesh_;
}

void SceneRenderer::DrawMeshes(const View& view, const glm::mat4& lightViewProj, const Camera* camera, long frame) {
    const Light* light = Light::main();
    const GlProgram& mesh = MeshProgram();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    mesh.Use();
    const glm::vec3 toLight =
        light ? -Math::Normalized(light->direction()) : glm::normalize(glm::vec3(-0.35f, 1.0f, 0.45f));
    const Color lightColor = light ? light->color() : Color(1.0f, 0.97f, 0.92f);
    const float intensity = light ? light->intensity() : 0.72f;
    const Color ambient = light ? light->ambientColor() : Color(0.46f, 0.48f, 0.56f);
    const Color horizon = camera ? camera->backgroundColor() : Color(0.87f, 0.93f, 1.0f);
    const float farPlane = camera ? camera->farClipPlane() : 1000.0f;
    SetUniform(mesh.Uniform("uViewProj"), view.viewProj);
    SetUniform(mesh.Uniform("uLightViewProj"), lightViewProj);
    SetUniform(mesh.Uniform("uToLight"), toLight);
    SetUniform(mesh.Uniform("uLightColor"), Rgb(lightColor) * intensity);
    SetUniform(mesh.Uniform("uAmbientSky"), Rgb(ambient));
    SetUniform(mesh.Uniform("uAmbientGround"), Rgb(ambient) * glm::vec3(0.78f, 0.74f, 0.7f));
    SetUniform(mesh.Uniform("uShadowStrength"), light ? light->shadowStrength() : 0.6f);
    SetUniform(mesh.Uniform("uShadows"), lightViewProj == glm::mat4(0.0f) ? 0 : 1);
    SetUniform(mesh.Uniform("uShadowTexel"), 1.0f / shadowSize_);
    SetUniform(mesh.Uniform("uCameraPos"), view.position);
    SetUniform(mesh.Uniform("uFogColor"), Rgb(horizon));
    // Start and end of the fog, both tied to the far plane: at 1000 they are 90 and 320, at 100
    // they are 50 and 100.
    SetUniform(mesh.Uniform("uFogRange"), glm::vec2(std::min(90.0f, farPlane * 0.5f), std::min(320.0f, farPlane)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    SetUniform(mesh.Uniform("uShadowMap"), 0);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    const Frustum seen(view.viewProj);
    blended_.clear();
    batches_.Clear();
    for (const MeshRenderer* r : MeshRenderer::All()) {
        Placed p;
        if (!PlaceInside(meshes_, *r, seen, frame, p)) continue;
        // Distance along the view direction, not straight to the camera. It sizes the spheres here
        // and later orders the blended surfaces.
        const float depth = glm::dot(p.centre - view.position, view.forward);
        if (r->mesh() == sphere_) {
            // Radius on the screen in pixels. In perspective it shrinks with depth: at about 935
            // pixels per unit, a radius of 0.5 at depth 10 gives about 47. When the camera is
            // inside the sphere or level with it, the division would give a negative or
            // meaningless size, so infinity stands for as large as can be.
            const float pixels = view.orthographic  ? p.radius * view.pixelsPerUnit
                                 : depth > p.radius ? p.radius * view.pixelsPerUnit / depth
                                                    : INFINITY;
            p.gpu = meshes_.Get(SphereForRadius(pixels), frame);
            if (!p.gpu) continue;
        }
        const Material* m = r->drawMaterial();
        // Alpha just under 1 still counts as opaque, which spares nearly solid materials the
        // sorting and lets them write depth.
        if (m && m->color().a < 0.999f)
            blended_.push_back({depth, r, p.gpu, p.model});
        else
            batches_.Add(p.gpu, LitInstance(*r, p.model));
    }
    // The depth test settles what is in front among opaque copies, so they need no particular
    // order and may be grouped.
    DrawBatches(true);
    // The sky goes in behind the opaque surfaces (depth test at the far plane), so only the
    // pixels they leave open are shaded, and before the blended ones, which show it through.
    DrawSky(view, camera);
    // DrawSky made its own program current. The mesh program kept its uniforms, so making it
    // current again is enough.
    mesh.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Blended surfaces far to near, without writing depth, so those behind show through.
    std::sort(blended_.begin(), blended_.end(), [](const Blended& a, const Blended& b) { return a.depth > b.depth; });
    batches_.Clear();
    for (const Blended& b : blended_) batches_.Add(b.gpu, LitInstance(*b.renderer, b.model));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Not grouped: the copies must go out in the sorted order, or nearer surfaces would be blended
    // before those behind them. More batches are the price.
    DrawBatches(false);
    glDepthMask(GL_TRUE);
}

// Uploads the copies of all batches at once and then draws each batch from its own range of the
// buffer. The caller chooses program, blending and depth mask beforehand. batches_ must stay
// unchanged until this returns, and has to be cleared before the next pass fills it.
void SceneRenderer::DrawBatches(bool grouped) {
    batches_.Build(grouped);
    const std::vector<MeshInstance>& copies = batches_.instances();
    if (copies.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Defining the buffer anew gives it fresh storage, so the driver need not wait for earlier
    // draws that still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(copies.size() * sizeof(MeshInstance)), copies.data(),
                 GL_STREAM_DRAW);
    for (const InstanceBatches::Batch& b : batches_.batches()) {
        const auto* gpu = static_cast<const MeshCache::Gpu*>(b.mesh);
        glBindVertexArray(gpu->vao);
        // The array buffer binding is not part of a vertex array, but each attribute pointer
        // remembers the buffer bound when it was set, so the instance buffer must be bound here.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // The pointers stay in the mesh's own vertex array after the draw, so they are set again
        // for each batch; otherwise a mesh would read the range of an earlier pass.
        PointInstanceAttributes(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
    }
    glBindVertexArray(0);
}

void SceneRenderer::DrawParticles(const View& view) {
    particleData_.clear();
    static const glm::vec2 corners[6] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f},
                                         {-0.5f, -0.5f}, {0.5f, 0.5f},  {-0.5f, 0.5f}};
    for (const ParticleEffect* fx : ParticleEffect::All()) {
        const bool streaks = fx->renderMode() == ParticleRenderMode::Stretch;
        for (const ParticleEffect::Particle& p : fx->particles()) {
            const glm::vec3 c = fx->WorldPosition(p);
            const Color col = fx->ColorOf(p);
            const float size = fx->SizeOf(p);
            if (!streaks) {
                // All six vertices carry the particle's centre; corner and size travel with them,
                // and the camera's axes set below let the shader spread them into a square facing
                // the camera.
                for (const glm::vec2& k : corners)
                    particleData_.insert(particleData_.end(),
                                         {c.x, c.y, c.z, k.x, k.y, size, col.r, col.g, col.b, col.a, 0.0f});
                continue;
            }
            // Head at the particle, tail behind it; as wide as the particle, turned about its
            // length to face the camera.
            const glm::vec3 streak = fx->StreakOf(p);
            // The cross product is perpendicular to both the streak and the line of sight, which
            // turns the broad side to the camera. A streak pointing straight at the camera makes
            // it vanish, and the camera's right axis steps in.
            glm::vec3 side = glm::cross(streak, c - view.position);
            const float sideLength = glm::length(side);
            side = sideLength > 1e-6f ? side * (size / sideLength) : view.right * size;
            for (const glm::vec2& k : corners) {
                // Corner y of 0.5 gives the head at the particle and -0.5 the tail one streak
                // behind: at x = 5 with a streak of 2 along x, the tail is at 3. Corner x of plus
                // or minus 0.5 makes the width equal to `size`.
                const glm::vec3 at = c + streak * (k.y - 0.5f) + side * k.x;
                particleData_.insert(particleData_.end(),
                                     {at.x, at.y, at.z, k.x, k.y, size, col.r, col.g, col.b, col.a, 1.0f});
            }
        }
    }
    if (particleData_.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Particles are not sorted, so writing depth would let one cut holes in others drawn after it.
    // The depth test is still on, and solid meshes hide them.
    glDepthMask(GL_FALSE);
    particles_.Use();
    SetUniform(particles_.Uniform("uViewProj"), view.viewProj);
    SetUniform(particles_.Uniform("uCameraRight"), view.right);
    SetUniform(particles_.Uniform("uCameraUp"), view.up);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(float)), particleData_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleData_.size() / kParticleFloats));
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawLabels(const View& view, const FontAtlas& font) {
    flatData_.clear();
    for (const TextLabel* label : TextLabel::All()) {
        const Transform& t = label->transform();
        if (UnderCanvas(t)) continue;
        const glm::vec3 origin = t.position();
        const glm::vec3 scale = t.lossyScale();
        const glm::vec3 right = label->faceCamera() ? view.right : t.right();
        const glm::vec3 up = label->faceCamera() ? view.up : t.up();
        // Lays out the text in the label's own plane and maps each point into the world: with a
        // scale of (2, 1), the point (3, 1) lands 6 units along `right` and 1 along `up`.
        text_.Append(font, *label, TextBox{}, label->alpha(), flatData_,
                     [&](const glm::vec2& p) { return origin + right * (p.x * scale.x) + up * (p.y * scale.y); });
    }
    // Set after the layout, so all world labels share one dark outline whatever Append wrote.
    for (FlatVertex& v : flatData_) v.outline = glm::vec4(0.1f, 0.1f, 0.15f, 1.0f);
    if (flatData_.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    flat_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font.texture());
    SetUniform(flat_.Uniform("uAtlas"), 0);
    DrawFlat(GL_TRIANGLES, view.viewProj);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawDebug(const View& view) {
    flatData_.clear();
    auto line = [&](const glm::vec3& a, const glm::vec3& b, const Color& c) {
        const glm::vec4 col(c.r, c.g, c.b, c.a);
        flatData_.push_back({a, {}, col, {}, {}, {}, float(FlatVertex::kColor)});
        flatData_.push_back({b, {}, col, {}, {}, {}, float(FlatVertex::kColor)});
    };
    // Three circles of 24 segments, one in each pair of axes, so a sphere costs 72 lines or 144
    // vertices.
    auto sphere = [&](const glm::vec3& centre, float radius, const Color& c) {
        const int segments = 24;
        for (int i = 0; i < segments; ++i) {
            const float a0 = 6.2831853f * float(i) / segments, a1 = 6.2831853f * float(i + 1) / segments;
            const glm::vec2 p0(std::cos(a0), std::sin(a0)), p1(std::cos(a1), std::sin(a1));
            line(centre + radius * glm::vec3(p0.x, p0.y, 0), centre + radius * glm::vec3(p1.x, p1.y, 0), c);
            line(centre + radius * glm::vec3(p0.x, 0, p0.y), centre + radius * glm::vec3(p1.x, 0, p1.y), c);
            line(centre + radius * glm::vec3(0, p0.x, p0.y), centre + radius * glm::vec3(0, p1.x, p1.y), c);
        }
    };
    for (const DebugDraw::Line& l : DebugDraw::lines()) line(l.from, l.to, l.color);
    for (const DebugDraw::Sphere& s : DebugDraw::spheres()) sphere(s.centre, s.radius, s.color);
    // What the rig aims at: the framed groups, each shot's aim, and where effects emit.
    // Development mode only, so the searches here may allocate.
    for (const CameraTargetGroup* group : FindObjectsOfType<CameraTargetGroup>()) {
        const CameraTargetGroup::Sphere s = group->BoundingSphere();
        // The lower limit keeps a group of radius 0 visible as a small ball.
        sphere(s.center, std::max(s.radius, 0.1f), Color(1.0f, 0.85f, 0.1f, 1.0f));
    }
    for (const VirtualCamera* shot : VirtualCamera::All()) {
        const glm::vec3 from = shot->pose().position;
        line(from, from + shot->pose().rotation * Math::Forward * 3.0f, Color(0.2f, 0.9f, 1.0f, 1.0f));
    }
    for (const ParticleEffect* fx : ParticleEffect::All())
        sphere(fx->transform().position(), 0.15f, Color(1.0f, 0.3f, 0.9f, 1.0f));
    // Called once the lines and spheres have been copied into flatData_, and before the early
    // return, so it also runs when there is nothing to draw.
    DebugDraw::EndFrame();
    if (flatData_.empty()) return;
    glDisable(GL_DEPTH_TEST);  // debug shapes show through everything
    glEnable(GL_BLEND);
    flat_.Use();
    DrawFlat(GL_LINES, view.viewProj);
    glEnable(GL_DEPTH_TEST);
}

// Uploads flatData_ and draws all of it. The caller must have made flat_ current, since a uniform
// is set on the current program, and must have set blending, depth state and any texture. The mode
// decides how vertices are taken: threes for label triangles, pairs for debug lines.
void SceneRenderer::DrawFlat(GLenum mode, const glm::mat4& matrix) {
    SetUniform(flat_.Uniform("uMatrix"), matrix);
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flatData_.size() * sizeof(FlatVertex)), flatData_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(flatData_.size()));
}
