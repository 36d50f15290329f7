#pragma once
#include "platform/Math.h"

/// One place on a path, in world space.
struct SplineSample {
    glm::vec3 position{0.0f};
    /// Unit direction of travel along the path.
    glm::vec3 forward{Math::Forward};
    /// Unit up direction at that place (world up, tilted only where the path climbs).
    glm::vec3 up{Math::Up};
    /// Fraction of the path's length, 0 = start, 1 = end.
    double percent = 0.0;

    /// Unit direction to the right of the direction of travel.
    glm::vec3 right() const { return glm::normalize(glm::cross(up, forward)); }
    /// The rotation whose forward is the direction of travel.
    glm::quat rotation() const { return Math::LookRotation(forward, up); }
};
