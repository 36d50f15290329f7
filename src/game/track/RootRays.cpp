/*
 * Computes one set of detector rays purely from its arguments. The set's centre lies index *
 * rayOffset behind the root, with one slanted ray starting h to either side of it.
 */
#include "track/RootRays.h"

#include <cmath>

std::array<RootRay, 4> RootRaySet(const RootRayPattern& pattern, int index, const glm::vec3& position,
                                  const glm::vec3& up, const glm::vec3& forward, const glm::vec3& right) {
    const glm::vec3 d = -up;
    const glm::vec3 o = position - pattern.rayOffset * (forward * static_cast<float>(index));
    const float h = pattern.rayVerticalOffset;
    const float length = pattern.rayLength;
    // d turned by θ about the forward axis, towards +right (A) and towards -right (B).
    const float theta = pattern.angleBetweenRays * Math::Deg2Rad;
    const glm::vec3 dA = d * std::cos(theta) + right * std::sin(theta);
    const glm::vec3 dB = d * std::cos(theta) - right * std::sin(theta);
    const glm::vec3 rightOrigin = o + h * right;
    const glm::vec3 leftOrigin = o - h * right;

    const Color red(1, 0, 0, 1), blue(0, 0, 1, 1), green(0, 1, 0, 1);
    const glm::vec3 between = rightOrigin - leftOrigin;
    // Both ends are measured from leftOrigin, so h drops out of g, which equals -2 * length *
    // sin(theta) * right: length 2 at 30 degrees gives 2 units towards -right.
    const glm::vec3 farLeft = leftOrigin + length * dB;
    const glm::vec3 farRight = leftOrigin + length * dA;
    const glm::vec3 g = farLeft - farRight;
    const float gLength = glm::length(g);
    // With a zero angle or length g vanishes, and dividing by its length would give NaN.
    const glm::vec3 gDirection = gLength > 0.00001f ? g / gLength : glm::vec3(0.0f);
    return {{{rightOrigin, dA, length, red},
             {leftOrigin, dB, length, red},
             {leftOrigin, between, glm::length(between), blue},
             {farLeft, gDirection, gLength, green}}};
}
