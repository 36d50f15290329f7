/*
 * Draws a scene with OpenGL: a depth-only shadow pass from the light, then opaque meshes, sky,
 * blended meshes, particles, world-space labels and, when enabled, debug lines. Init must succeed
 * before the first Draw, which runs these passes in a fixed order because each relies on the depth
 * buffer and GL state left by the ones before. MakeView and ShadowMatrix supply the camera and
 * light matrices the passes share. Labels and debug lines take turns using flatData_ and go out
 * through DrawFlat, while meshes_ supplies the GPU copies of meshes and is swept at the end of
 * each frame.
 */
#include "platform/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/CameraTargetGroup.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/desktop/Shaders.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scenes/SceneObjects.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/Canvas.h"

namespace {
glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Walks from the transform itself up to the root, so a Canvas on the same object counts as well as
// one on an ancestor.
bool UnderCanvas(const Transform& t) {
    for (const Transform* p = &t; p; p = p->parent())
        if (p->gameObject().GetComponent<Canvas>()) return true;
    return false;
}

}  // namespace

bool SceneRenderer::Init(std::string& error) {
    // The chain stops at the first program that fails to build, so `error` describes that one and
    // no buffers or textures have been created yet.
    if (!mesh_.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error) ||
        !shadow_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error) ||
        !sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error) ||
        !particles_.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment, error) ||
        !flat_.Build("flat", shaders::kFlatVertex, shaders::kFlatFragment, error))
        return false;
    glGenVertexArrays(1, &emptyVao_);
    sphere_ = BuiltinMesh("sphere");
    coarseSphere_ = BuiltinMesh("coarse-sphere");
    // These locations are looked up once because DrawMesh sets them for every mesh it draws.
    meshAt_ = {mesh_.Uniform("uModel"),    mesh_.Uniform("uNormalMatrix"), mesh_.Uniform("uColor"),
               mesh_.Uniform("uEmission"), mesh_.Uniform("uSmoothness"),   mesh_.Uniform("uUnlit")};

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now compares a reference depth with the stored one and returns the outcome instead
    // of the depth itself, so the shader has to read this texture through a shadow sampler. With
    // linear filtering the outcome can lie between 0 and 1, which softens edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum noColor = GL_NONE;
    glDrawBuffers(1, &noColor);  // depth only: without these the framebuffer is incomplete in 3.3
    glReadBuffer(GL_NONE);
    // An unusable shadow framebuffer does not fail Init; Draw then leaves out the shadow pass and
    // the scene is lit without shadows.
    shadowsOn_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // One particle vertex is ten floats: centre (3), corner (2), size (1) and colour (4), at float
    // offsets 0, 3, 5 and 6. DrawParticles writes them in this order and divides by 10 to count
    // vertices, so the three places must change together.
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));

    glGenVertexArrays(1, &flatVao_);
    glGenBuffers(1, &flatVbo_);
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    // Called with flatVao_ and flatVbo_ bound, since a vertex array records the buffer bound at
    // the moment an attribute is set up.
    SetupFlatAttributes();
    glBindVertexArray(0);
    // The draw methods empty these vectors with clear(), which keeps their capacity, so memory is
    // allocated again only when a frame needs more than any before it.
    particleData_.reserve(4096 * 10);
    flatData_.reserve(8192);
    return true;
}

SceneRenderer::View SceneRenderer::MakeView(const Camera* camera, float aspect) const {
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
        // The scene's cameras look along +Z while GL's view space looks along -Z, so z is mirrored
        // after the inverse: a point 5 units ahead of the camera ends up at z = -5, where
        // glm::perspective expects it.
        v.view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
        v.proj = glm::perspective(glm::radians(60.0f), aspect, 0.3f, 1000.0f);
    }
    v.viewProj = v.proj * v.view;
    return v;
}

glm::mat4 SceneRenderer::ShadowMatrix(const View& view, const glm::vec3& lightDir) const {
    // A box around the part of the scene in front of the camera; snapped to whole shadow texels
    // so the shadow edges do not crawl while the camera moves.
    const float half = 24.0f;
    const glm::vec3 focus = view.position + view.forward * 14.0f;
    // lookAt cannot build a basis when the view direction is parallel to up, so a nearly vertical
    // light uses Z instead.
    const glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : Math::Up;
    // The light's view is placed at the world origin, not at the camera, so it only rotates. That
    // keeps the texel grid fixed in the world, which the snapping below depends on.
    glm::mat4 lightView = glm::lookAt(glm::vec3(0), lightDir, up);
    glm::vec4 f = lightView * glm::vec4(focus, 1.0f);
    const float texel = 2.0f * half / kShadowSize;
    f.x = std::floor(f.x / texel) * texel;
    f.y = std::floor(f.y / texel) * texel;
    // Distances along the light are -z in its view, so the depth range reaches 80 units to either
    // side of the focus: with f.z at -10 it runs from -70 to 90. Casters between the light and the
    // visible area are thereby included.
    const glm::mat4 proj = glm::ortho(f.x - half, f.x + half, f.y - half, f.y + half, -f.z - 80.0f, -f.z + 80.0f);
    return proj * lightView;
}

void SceneRenderer::Draw(int width, int height, GLuint target, const FontAtlas& font, long frame) {
    const Camera* camera = Camera::main();
    // The aspect ratio divides by at least 1, so a height of 0 does not produce an infinite
    // projection.
    const View view = MakeView(camera, float(width) / float(std::max(height, 1)));
    const Light* light = Light::main();
    // DrawMeshes has its own fallback for a scene without a light, which is the exact opposite of
    // this vector. Change both together, or shadows will fall in a direction that does not match
    // the shading.
    const glm::vec3 lightDir =
        light ? Math::Normalized(light->direction()) : glm::normalize(glm::vec3(0.35f, -1.0f, -0.45f));
    const glm::mat4 lightViewProj = ShadowMatrix(view, lightDir);
    const bool shadows = shadowsOn_ && (!light || light->shadows());
    if (shadows) DrawShadows(lightViewProj, frame);

    // Bound only now because the shadow pass switches to its own framebuffer and viewport.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    // glClear leaves the depth buffer untouched while depth writes are off, so they are turned on
    // first.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    // An all-zero matrix tells DrawMeshes that there is no shadow map for this frame.
    DrawMeshes(view, shadows ? lightViewProj : glm::mat4(0.0f), camera, frame);
    DrawParticles(view);
    DrawLabels(view, font);
    if (DebugDraw::enabled()) DrawDebug(view);
    meshes_.Sweep(frame);
}

void SceneRenderer::DrawSky(const View& view, const Camera* camera) {
    glEnable(GL_DEPTH_TEST);
    // The cleared depth is 1.0, the same as the far plane, so the sky passes only with LEQUAL;
    // LESS would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    sky_.Use();
    const Color horizon = camera ? camera->backgroundColor() : Color(0.87f, 0.93f, 1.0f);
    const Color top = camera ? camera->skyColor() : Color(0.45f, 0.7f, 0.98f);
    SetUniform(sky_.Uniform("uInverseViewProj"), glm::inverse(view.viewProj));
    SetUniform(sky_.Uniform("uHorizon"), Rgb(horizon));
    SetUniform(sky_.Uniform("uTop"), Rgb(top));
    SetUniform(sky_.Uniform("uGradient"), camera && !camera->gradientSky() ? 0 : 1);
    // This vertex array has no attributes, so the shader must make the three positions itself; a
    // core profile still refuses to draw without one bound.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawShadows(const glm::mat4& lightViewProj, long frame) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more on steep surfaces, so that a lit
    // surface does not shadow itself through rounding.
    glPolygonOffset(1.5f, 2.0f);
    shadow_.Use();
    const GLint mvp = shadow_.Uniform("uLightMVP");
    for (const MeshRenderer* r : MeshRenderer::All()) {
        if (!r->castShadows()) continue;
        const Material* m = r->drawMaterial();
        // The limit differs from the 0.999 used for blending: a surface with alpha 0.7 is drawn
        // blended yet casts a full shadow, while one at 0.4 casts none.
        if (m && m->color().a < 0.5f) continue;
        // Spheres are swapped for the coarse mesh here only; the shadow map holds just their
        // outline, so the missing detail hardly shows.
        const MeshCache::Gpu* gpu = meshes_.Get(r->mesh() == sphere_ ? coarseSphere_ : r->mesh(), frame);
        if (!gpu) continue;
        SetUniform(mvp, lightViewProj * r->transform().localToWorldMatrix());
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::DrawMeshes(const View& view, const glm::mat4& lightViewProj, const Camera* camera, long frame) {
    const Light* light = Light::main();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    mesh_.Use();
    const glm::vec3 toLight =
        light ? -Math::Normalized(light->direction()) : glm::normalize(glm::vec3(-0.35f, 1.0f, 0.45f));
    const Color lightColor = light ? light->color() : Color(1.0f, 0.97f, 0.92f);
    const float intensity = light ? light->intensity() : 0.72f;
    const Color ambient = light ? light->ambientColor() : Color(0.46f, 0.48f, 0.56f);
    const Color horizon = camera ? camera->backgroundColor() : Color(0.87f, 0.93f, 1.0f);
    const float farPlane = camera ? camera->farClipPlane() : 1000.0f;
    SetUniform(mesh_.Uniform("uViewProj"), view.viewProj);
    SetUniform(mesh_.Uniform("uLightViewProj"), lightViewProj);
    SetUniform(mesh_.Uniform("uToLight"), toLight);
    SetUniform(mesh_.Uniform("uLightColor"), Rgb(lightColor) * intensity);
    SetUniform(mesh_.Uniform("uAmbientSky"), Rgb(ambient));
    SetUniform(mesh_.Uniform("uAmbientGround"), Rgb(ambient) * glm::vec3(0.78f, 0.74f, 0.7f));
    SetUniform(mesh_.Uniform("uShadowStrength"), light ? light->shadowStrength() : 0.6f);
    SetUniform(mesh_.Uniform("uShadows"), lightViewProj == glm::mat4(0.0f) ? 0 : 1);
    SetUniform(mesh_.Uniform("uShadowTexel"), 1.0f / kShadowSize);
    SetUniform(mesh_.Uniform("uCameraPos"), view.position);
    SetUniform(mesh_.Uniform("uFogColor"), Rgb(horizon));
    // Fog starts at 90 and is complete at 320 units unless the far plane is nearer: with a far
    // plane of 100 the range becomes 50 to 100, so distant meshes fade out before they are
    // clipped.
    SetUniform(mesh_.Uniform("uFogRange"), glm::vec2(std::min(90.0f, farPlane * 0.5f), std::min(320.0f, farPlane)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    SetUniform(mesh_.Uniform("uShadowMap"), 0);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    blended_.clear();
    for (const MeshRenderer* r : MeshRenderer::All()) {
        const Material* m = r->drawMaterial();
        // A renderer without a material counts as opaque. Blended ones are set aside with their
        // distance along the view direction, measured at the object's origin, so large or
        // intersecting surfaces are ordered only roughly.
        if (m && m->color().a < 0.999f) {
            blended_.emplace_back(glm::dot(r->transform().position() - view.position, view.forward), r);
            continue;
        }
        DrawMesh(*r, view, frame);
    }
    // The sky goes in behind the opaque surfaces (depth test at the far plane), so only the
    // pixels they leave open are shaded, and before the blended ones, which show it through.
    DrawSky(view, camera);
    // DrawSky made its own program current. The uniforms set above are stored in mesh_ and still
    // hold, so only the program and the texture are bound again.
    mesh_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Blended surfaces far to near, without writing depth, so those behind show through.
    std::sort(blended_.begin(), blended_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const auto& [depth, r] : blended_) DrawMesh(*r, view, frame);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawMesh(const MeshRenderer& r, const View&, long frame) {
    const MeshCache::Gpu* gpu = meshes_.Get(r.mesh(), frame);
    if (!gpu) return;
    const Material* m = r.drawMaterial();
    const glm::mat4 model = r.transform().localToWorldMatrix();
    SetUniform(meshAt_.model, model);
    // The inverse transpose keeps normals perpendicular under uneven scaling: stretching x by 2
    // multiplies the normal's x by 0.5. The result is not unit length.
    SetUniform(meshAt_.normalMatrix, glm::transpose(glm::inverse(glm::mat3(model))));
    SetUniform(meshAt_.color, m ? m->color() : Color::White());
    const Color emission = m ? m->GetColor(Material::EmissionColor) : Color::Black();
    SetUniform(meshAt_.emission, Rgb(emission));
    SetUniform(meshAt_.smoothness, m ? Math::Clamp01(m->smoothness()) : 0.3f);
    SetUniform(meshAt_.unlit, m && m->unlit() ? 1 : 0);
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
}

void SceneRenderer::DrawParticles(const View& view) {
    particleData_.clear();
    // Two triangles forming a unit square around the particle's centre. The corner travels with
    // each vertex, and the camera's right and up vectors go in as uniforms to turn the square
    // towards the viewer.
    static const glm::vec2 corners[6] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f},
                                         {-0.5f, -0.5f}, {0.5f, 0.5f},  {-0.5f, 0.5f}};
    for (const ParticleEffect* fx : ParticleEffect::All()) {
        for (const ParticleEffect::Particle& p : fx->particles()) {
            const glm::vec3 c = fx->WorldPosition(p);
            const Color col = fx->ColorOf(p);
            const float size = fx->SizeOf(p);
            for (const glm::vec2& k : corners)
                particleData_.insert(particleData_.end(), {c.x, c.y, c.z, k.x, k.y, size, col.r, col.g, col.b, col.a});
        }
    }
    if (particleData_.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth testing is still on from DrawMeshes, so opaque meshes hide particles. Without depth
    // writes the particles do not cut holes in each other, though they are blended in list order,
    // not by distance.
    glDepthMask(GL_FALSE);
    particles_.Use();
    SetUniform(particles_.Uniform("uViewProj"), view.viewProj);
    SetUniform(particles_.Uniform("uCameraRight"), view.right);
    SetUniform(particles_.Uniform("uCameraUp"), view.up);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(float)), particleData_.data(),
                 GL_STREAM_DRAW);
    // Six vertices of ten floats each: 100 particles make 6000 floats and 600 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleData_.size() / 10));
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawLabels(const View& view, const FontAtlas& font) {
    flatData_.clear();
    for (const TextLabel* label : TextLabel::All()) {
        const Transform& t = label->transform();
        // Labels below a Canvas are not part of the world-space text and are left out here.
        if (UnderCanvas(t)) continue;
        const glm::vec3 origin = t.position();
        const glm::vec3 scale = t.lossyScale();
        const glm::vec3 right = label->faceCamera() ? view.right : t.right();
        const glm::vec3 up = label->faceCamera() ? view.up : t.up();
        // The callback turns the label's flat layout coordinates into world positions, so the
        // vertices of all labels share one buffer and one draw call with only the view-projection
        // matrix.
        text_.Append(font, *label, TextBox{}, label->alpha(), flatData_,
                     [&](const glm::vec2& p) { return origin + right * (p.x * scale.x) + up * (p.y * scale.y); });
    }
    if (flatData_.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    flat_.Use();
    SetUniform(flat_.Uniform("uMode"), 1);
    SetUniform(flat_.Uniform("uOutlineColor"), Color(0.1f, 0.1f, 0.15f, 1.0f));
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
        flatData_.push_back({a, {}, col, {}});
        flatData_.push_back({b, {}, col, {}});
    };
    // Draws three circles, in the XY, XZ and YZ planes. With 24 segments that is 72 lines, or 144
    // vertices, per sphere.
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
        // The minimum radius keeps a group whose sphere has shrunk to a point visible.
        sphere(s.center, std::max(s.radius, 0.1f), Color(1.0f, 0.85f, 0.1f, 1.0f));
    }
    for (const VirtualCamera* shot : VirtualCamera::All()) {
        const glm::vec3 from = shot->pose().position;
        line(from, from + shot->pose().rotation * Math::Forward * 3.0f, Color(0.2f, 0.9f, 1.0f, 1.0f));
    }
    for (const ParticleEffect* fx : ParticleEffect::All())
        sphere(fx->transform().position(), 0.15f, Color(1.0f, 0.3f, 0.9f, 1.0f));
    // Comes after the recorded lines and spheres have been read, and before the early return so
    // that it also runs when there is nothing to draw.
    DebugDraw::EndFrame();
    if (flatData_.empty()) return;
    glDisable(GL_DEPTH_TEST);  // debug shapes show through everything
    glEnable(GL_BLEND);
    flat_.Use();
    SetUniform(flat_.Uniform("uMode"), 2);
    DrawFlat(GL_LINES, view.viewProj);
    // Restored at once because depth testing is expected to be on outside this method.
    glEnable(GL_DEPTH_TEST);
}

// Expects flat_ to be in use with uMode set and flatData_ filled by the caller. The whole buffer
// is replaced on each call, so labels and debug lines can share it within a frame.
void SceneRenderer::DrawFlat(GLenum mode, const glm::mat4& matrix) {
    SetUniform(flat_.Uniform("uMatrix"), matrix);
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flatData_.size() * sizeof(FlatVertex)), flatData_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(flatData_.size()));
}
