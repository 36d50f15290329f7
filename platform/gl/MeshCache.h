#pragma once
#include "platform/gl/Gl.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "platform/render/Mesh.h"

/// GPU copies of meshes, made on first draw and refreshed when a mesh's version changes.
/// Meshes are held by the renderers that draw them; a copy whose mesh has not been drawn for a
/// while is released by Sweep.
class MeshCache {
public:
    struct Gpu {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        glm::vec3 centre{0.0f};  // bounding sphere in the mesh's space
        float radius = 0.0f;
        std::uint64_t version = 0;
        long lastUsed = 0;
        std::weak_ptr<const Mesh> owner;  // detects a freed mesh whose address was reused
    };
    ~MeshCache();

    /// The GPU copy of `mesh`, uploaded if new or changed; null for an empty or broken mesh
    /// (a broken one is reported once in the log).
    const Gpu* Get(const std::shared_ptr<const Mesh>& mesh, long frame);
    /// Frees copies not drawn for `frames` frames.
    void Sweep(long frame, long frames = 600);
    void Clear();

private:
    static void Upload(const Mesh& mesh, Gpu& gpu);
    static void Free(Gpu& gpu);
    std::unordered_map<const Mesh*, Gpu> entries_;
    std::unordered_set<const Mesh*> refused_;  // broken meshes already reported
};
