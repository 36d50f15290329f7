#pragma once
#include <array>

#include "platform/Math.h"

/// The four rays of one set of a root's detector, in casting order: the two slanted rays (red),
/// the segment between their origins (blue) and the outward ray from the far end of the left
/// slanted ray (green). Directions need not be unit length; a zero one hits nothing.
struct RootRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f};
    float maxDistance = 0.0f;
    Color color;
};

struct RootRayPattern {
    float angleBetweenRays = 0.0f;   ///< θ, degrees of outward tilt from straight down
    float rayLength = 0.0f;          ///< L
    float rayOffset = 0.0f;          ///< distance between sets, backward along forward
    float rayVerticalOffset = 0.0f;  ///< h, half the distance between the slanted rays' origins
};

/// Set `index` of the pattern for a root at `position` with world directions `up`, `forward`
/// and `right` (unit vectors).
std::array<RootRay, 4> RootRaySet(const RootRayPattern& pattern, int index, const glm::vec3& position,
                                  const glm::vec3& up, const glm::vec3& forward, const glm::vec3& right);
