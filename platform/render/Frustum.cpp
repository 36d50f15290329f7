#include "platform/render/Frustum.h"

#include <algorithm>
#include <cmath>

Frustum::Frustum(const glm::mat4& m) {
    // A point is inside when -w <= x, y, z <= w in clip space; each bound is one row
    // combination of the matrix (glm stores columns, so row i is m[0][i], m[1][i], ...).
    const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                              {m[0][1], m[1][1], m[2][1], m[3][1]},
                              {m[0][2], m[1][2], m[2][2], m[3][2]},
                              {m[0][3], m[1][3], m[2][3], m[3][3]}};
    for (int axis = 0; axis < 3; ++axis) {
        planes_[axis * 2] = row[3] + row[axis];
        planes_[axis * 2 + 1] = row[3] - row[axis];
    }
    for (glm::vec4& p : planes_) {
        const float length = glm::length(glm::vec3(p));
        p = length > 0.0f ? p / length : glm::vec4(0, 0, 0, 1);  // a degenerate plane keeps everything
    }
}

bool Frustum::Excludes(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
    return false;
}

void WorldBoundingSphere(const glm::mat4& model, const glm::vec3& centre, float radius, glm::vec3& worldCentre,
                         float& worldRadius) {
    worldCentre = glm::vec3(model * glm::vec4(centre, 1.0f));
    const float scale = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                            glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                            glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
    worldRadius = radius * scale;
}
