/*
 * Turns a transform and lens settings into view and projection matrices, and converts between
 * world points and screen pixels. WorldToScreenPoint chains the two matrices, while
 * ScreenPointToRay works straight from the field of view and the transform. Both clamp the angle
 * to 1..179 degrees, so they agree on the same picture.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/input/Input.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"

void Camera::Reflect(Fields<Camera>& f) {
    f.Field("isMain", &Camera::isMain_)
        .Field("fieldOfView", &Camera::fieldOfView_)
        .Field("nearClipPlane", &Camera::near_)
        .Field("farClipPlane", &Camera::far_)
        .Field("backgroundColor", &Camera::backgroundColor_)
        .Field("skyColor", &Camera::skyColor_)
        .Field("gradientSky", &Camera::gradientSky_);
}
BALLCHAIN_COMPONENT(Camera);

Camera* Camera::main() {
    for (Camera* c : All())
        if (c->isMain_) return c;
    return nullptr;
}

void Camera::setClipPlanes(float nearPlane, float farPlane) {
    near_ = std::max(nearPlane, 1e-4f);
    // Keeps far at least 0.1% beyond near: (10, 5) gives 10 and 10.01.
    far_ = std::max(farPlane, near_ * 1.001f);
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Engine space is left-handed (+z forward); view space is right-handed looking down -z.
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The inverse alone still has +z ahead; the flip puts a point 5 units ahead at z = -5.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    const float fov = std::clamp(fieldOfView_, 1.0f, 179.0f) * Math::Deg2Rad;
    // Reflect binds near_ and far_ directly, so the limits are applied again here; equal planes
    // would divide by zero.
    return glm::perspective(fov, aspect > 0.0f ? aspect : 1.0f, std::max(near_, 1e-4f), std::max(far_, near_ + 1e-3f));
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix(w / std::max(h, 1.0f)) * view;
    // clip.w equals the distance ahead, so it nears zero in the camera's own plane, where the
    // divide would blow up.
    if (std::abs(clip.w) < 1e-6f) return {0.0f, 0.0f, -view.z};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * w, (ndc.y * 0.5f + 0.5f) * h, -view.z};
}

CameraRay Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const float w = std::max(static_cast<float>(Screen::width()), 1.0f);
    const float h = std::max(static_cast<float>(Screen::height()), 1.0f);
    const glm::vec2 ndc(screen.x / w * 2.0f - 1.0f, screen.y / h * 2.0f - 1.0f);
    const float tanHalf = std::tan(std::clamp(fieldOfView_, 1.0f, 179.0f) * Math::Deg2Rad * 0.5f);
    // No z flip here, because the transform itself rotates +z-forward vectors.
    const glm::vec3 local(ndc.x * tanHalf * (w / h), ndc.y * tanHalf, 1.0f);
    const Transform& t = transform();
    return {t.position(), Math::Normalized(t.rotation() * local)};
}
