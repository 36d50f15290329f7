#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

/// Triangle mesh data in the owner's local space: one normal and uv per position, three indices
/// per triangle, counter-clockwise seen from the front.
struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    /// Bumped by whoever edits the arrays, so the GPU copy is refreshed on the next frame.
    std::uint64_t version = 0;
    void MarkChanged() { ++version; }

    std::size_t triangleCount() const { return indices.size() / 3; }
    /// Empty string when the arrays are consistent, else what is wrong (sizes, index range).
    std::string Validate() const;
    /// Smallest box holding every position (min, max); both zero for an empty mesh.
    std::pair<glm::vec3, glm::vec3> Bounds() const;
    /// Recomputes `normals` from the triangles (area-weighted), for meshes built without them.
    void RecalculateNormals();
};

/// The built-in meshes, made once and shared: "sphere" (diameter 1), "box" (1 x 1 x 1),
/// "cylinder" and "capsule" (diameter 1, height 2, along y), "plane" (10 x 10 on xz, facing up)
/// "quad" (1 x 1 on xy, facing -z) and "coarse-sphere" (a sphere with few triangles, for
/// shadows and distant things). Null for any other name.
std::shared_ptr<const Mesh> BuiltinMesh(const std::string& name);

/// A sphere of diameter 1 around the origin: `rings` bands from pole to pole, `segments` around
/// the y axis (at least 2 and 3).
Mesh SphereMesh(int rings, int segments);
