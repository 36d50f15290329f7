/*
 * Finds where a pointer's ray meets the plane of an interface rectangle, without checking the
 * rectangle's edges.
 */
#include "platform/ui/RectUtility.h"

#include <cmath>

#include "platform/objects/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIRect.h"

bool RectUtility::ScreenPointToWorldPointInRectangle(const UIRect& rect, const glm::vec2& screenPoint,
                                                     const Camera* camera, glm::vec3& worldPoint) {
    worldPoint = glm::vec3(0.0f);
    const Transform& t = rect.transform();
    glm::vec3 origin(screenPoint, -1.0f);
    glm::vec3 direction = Math::Forward;
    if (camera) {
        const CameraRay ray = camera->ScreenPointToRay(screenPoint);
        origin = ray.origin;
        direction = ray.direction;
    }
    const glm::vec3 normal = t.forward();
    const float facing = glm::dot(direction, normal);
    // A ray almost square to the normal runs along the plane, and dividing by so small a value
    // would blow up the distance.
    if (std::abs(facing) < 1e-6f) return false;
    const float distance = glm::dot(t.position() - origin, normal) / facing;
    // Written as a negated test so that NaN is rejected too.
    if (!(distance >= 0.0f) || !std::isfinite(distance)) return false;
    worldPoint = origin + direction * distance;
    return true;
}
