/*
 * Converts between degree angles and quaternions, and supplies the angle, vector and colour
 * helpers around them. Callers work in degrees; radians appear only inside. EulerAngles undoes
 * Euler's rotation order, so the two must change together.
 */
#include "platform/Math.h"

#include <cmath>

namespace Math {
glm::quat Euler(const glm::vec3& degrees) {
    const glm::vec3 r = degrees * Deg2Rad;
    const glm::quat qx = glm::angleAxis(r.x, Right);
    const glm::quat qy = glm::angleAxis(r.y, Up);
    const glm::quat qz = glm::angleAxis(r.z, Forward);
    return qy * qx * qz;  // z applied first, then x, then y
}

glm::vec3 EulerAngles(const glm::quat& q) {
    // Inverse of Euler(): R = Ry * Rx * Rz. Read the angles off the rotation matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; element (row 1, col 2) = -sin(x)
    const float sx = -m[2][1];
    float x, y, z;
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: fold z into y
        // Near ±90 degrees of x, y and z turn about the same axis and only their combination can
        // be recovered. For x 90, y 50, z 20 the result is y 30, z 0.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Repeat360(x * Rad2Deg), Repeat360(y * Rad2Deg), Repeat360(z * Rad2Deg)};
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(degrees * Deg2Rad, Normalized(axis));
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 f = Normalized(forward);
    // Normalized returns an exact zero for tiny vectors, so this comparison catches them and
    // yields the identity.
    if (f == glm::vec3(0.0f)) return glm::quat(1, 0, 0, 0);
    glm::vec3 r = glm::cross(up, f);
    // When up is parallel to forward the cross product vanishes, so another axis stands in: Up, or
    // Right if forward is itself nearly vertical.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::abs(f.y) < 0.9f ? Up : Right, f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
    const float d = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (d < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    return std::acos(glm::clamp(glm::dot(from, to) / d, -1.0f, 1.0f)) * Rad2Deg;
}

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative such as -1e-8 plus 360 rounds to exactly 360, which must wrap to 0.
    return r >= 360.0f ? 0.0f : r;
}

// Gives the shortest signed turn from a to b, above -180 and up to 180: 350 to 10 is 20, and 10 to
// 350 is -20.
float DeltaAngle(float a, float b) {
    float d = Repeat360(b - a);
    return d > 180.0f ? d - 360.0f : d;
}

glm::vec3 Normalized(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0.0f);
}
}  // namespace Math

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
