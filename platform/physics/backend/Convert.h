/*
 * These inline helpers carry vectors, rotations and poses between the engine's glm types and
 * Bullet's, and test them for finite values, so that callers can refuse NaN or infinity before it
 * enters the simulation.
 */
#pragma once
#ifndef BALLCHAIN_ENGINE_INTERNALS
#error \
    "platform/physics/backend/Convert.h is internal to the engine: only platform/ code, its tests and benchmarks may include it; game code uses the public headers of platform/physics/"
#endif
// Conversions between the engine's glm types and Bullet's.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/Math.h"

namespace bt {
inline btVector3 V(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet's quaternion constructor takes x, y, z, w while glm's takes w first, so the two
// directions list the components in different orders.
inline btQuaternion Q(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat Q(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform T(const glm::vec3& p, const glm::quat& q) { return btTransform(Q(q), V(p)); }
inline bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }
inline bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// The rotation is tested through the quaternion derived from its matrix.
inline bool Finite(const btTransform& t) {
    const btQuaternion q = t.getRotation();
    return Finite(t.getOrigin()) && std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) &&
           std::isfinite(q.w());
}
}  // namespace bt
