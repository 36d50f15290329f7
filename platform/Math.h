#pragma once
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

/// Engine coordinates: y up, +z forward, +x right. Euler angles are in degrees and apply
/// z first, then x, then y (so a heading is the y angle).
namespace Math {
inline constexpr glm::vec3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 Up{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 Right{1.0f, 0.0f, 0.0f};
inline constexpr float Rad2Deg = 57.29578f;
inline constexpr float Deg2Rad = 0.017453292f;

/// Rotation from Euler angles in degrees (z, then x, then y).
glm::quat Euler(const glm::vec3& degrees);
inline glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3(x, y, z)); }
/// Euler angles in degrees of a rotation, each in [0, 360).
glm::vec3 EulerAngles(const glm::quat& rotation);
/// Rotation of `degrees` about `axis` (any length but zero).
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
/// Rotation that looks along `forward` with `up` as near to up as possible; identity for a zero forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = Up);
/// Unsigned angle in degrees between two directions (0 when either is zero).
float Angle(const glm::vec3& from, const glm::vec3& to);
/// Value in [0, 360) equal to `degrees` modulo 360.
float Repeat360(float degrees);
/// Shortest signed difference b - a of two angles, in (-180, 180].
float DeltaAngle(float a, float b);
/// `v` scaled to length 1; zero for a (nearly) zero vector.
glm::vec3 Normalized(const glm::vec3& v);
inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
}  // namespace Math

/// An RGBA colour with components in 0..1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    friend constexpr bool operator==(const Color&, const Color&) = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// Linear blend from a to b, t clamped to 0..1.
    static Color Lerp(const Color& a, const Color& b, float t);
};
