/*
 * Keeps one vertex array and two buffers per mesh address, filled on the first Get and refilled
 * when the mesh's version differs. Get stamps the copy with the caller's frame number, and Sweep
 * compares that stamp with the current frame to decide what to free. Uploading and freeing issue
 * GL calls, so the context must be current for them, also when the destructor runs.
 */
#include "platform/gl/MeshCache.h"

#include <algorithm>
#include <vector>

#include "platform/Log.h"

MeshCache::~MeshCache() { Clear(); }

void MeshCache::Free(Gpu& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
    gpu = Gpu{};
}

void MeshCache::Upload(const Mesh& mesh, Gpu& gpu) {
    // GL names are made only for a copy that has none, so a refill keeps them.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    // Interleaved position + normal.
    std::vector<float> data;
    data.reserve(mesh.positions.size() * 6);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        const glm::vec3& n = mesh.normals[i];
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The element buffer binding belongs to the vertex array, so it is made while that array is
    // bound; a draw then needs only the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    const auto [low, high] = mesh.Bounds();
    gpu.centre = (low + high) * 0.5f;
    gpu.radius = 0.0f;
    // Measured to the farthest vertex rather than the box's corner: a sphere of radius 1 gets 1,
    // not 1.73.
    for (const glm::vec3& p : mesh.positions) gpu.radius = std::max(gpu.radius, glm::distance(p, gpu.centre));
    gpu.version = mesh.version;
}

const MeshCache::Gpu* MeshCache::Get(const std::shared_ptr<const Mesh>& mesh, long frame) {
    if (!mesh || mesh->indices.empty()) return nullptr;
    auto [it, added] = entries_.try_emplace(mesh.get());
    Gpu& gpu = it->second;
    // A new mesh at a reused address could carry the same version, so the owner is compared as
    // well.
    const bool sameMesh = !added && !gpu.owner.expired() && gpu.owner.lock() == mesh;
    if (!sameMesh || gpu.version != mesh->version || !gpu.vao) {
        if (const std::string problem = mesh->Validate(); !problem.empty()) {
            entries_.erase(it);
            if (refused_.insert(mesh.get()).second) Log::Error("mesh '" + mesh->name + "' cannot be drawn: " + problem);
            return nullptr;
        }
        Upload(*mesh, gpu);
        gpu.owner = mesh;
    }
    gpu.lastUsed = frame;
    return &gpu;
}

void MeshCache::Sweep(long frame, long frames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With the default of 600, a copy last drawn in frame 100 goes in frame 701.
        if (frame - it->second.lastUsed > frames || it->second.owner.expired()) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Clear() {
    for (auto& [mesh, gpu] : entries_) Free(gpu);
    entries_.clear();
    refused_.clear();
}
