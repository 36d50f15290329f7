#pragma once
#include <cstdint>
#include <vector>

#include "platform/Math.h"

/// Triangles made by sweeping a cross-section along a path, in the mesh object's local space:
/// one normal and uv per position, three indices per triangle, counter-clockwise seen from the
/// side the normals face. Plain data, for the renderer and for the mesh collider.
struct ExtrudedMesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    /// Grows by one with every rebuild, so users can tell that the arrays changed.
    std::uint64_t version = 0;

    std::size_t triangleCount() const { return indices.size() / 3; }
};
