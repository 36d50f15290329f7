#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/scenes/Reflection.h"

/// A triangle mesh in the object's local space (scaled by the transform), for static or kinematic
/// geometry such as a track. With `convex` set, the convex hull of the vertices is used instead,
/// which dynamic bodies can carry; a non-convex mesh on a dynamic body is left out of it (logged).
class MeshCollider final : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;
    static void Reflect(Fields<MeshCollider>& f);

    /// Replaces the mesh: three indices per triangle into `vertices`. Throws std::invalid_argument
    /// (naming the object, keeping the previous mesh) for an index count that is not a multiple
    /// of 3, an index out of range or a non-finite vertex. An empty mesh collides with nothing.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<glm::vec3>& vertices() const { return mesh_->vertices; }
    const std::vector<std::uint32_t>& indices() const { return mesh_->indices; }
    int triangleCount() const { return static_cast<int>(mesh_->indices.size() / 3); }

    bool convex() const { return convex_; }
    void setConvex(bool convex);

    /// Mesh data shared by copies of this collider (instantiation copies the handle, not the data).
    struct Mesh {
        std::vector<glm::vec3> vertices;
        std::vector<std::uint32_t> indices;
    };

private:
    friend class PhysicsWorld;
    std::shared_ptr<const Mesh> mesh_;
    bool convex_ = false;
};

/// Copies share the mesh; the mesh itself is not stored in data files (it is built at run time).
template <>
struct FieldCodec<std::shared_ptr<const MeshCollider::Mesh>> {
    static const char* Name() { return "mesh"; }
    static void Read(const Json& j, std::shared_ptr<const MeshCollider::Mesh>&, ReadContext&) {
        if (!j.is_null()) throw DataError("a mesh is built at run time and cannot be stored");
    }
    static Json Write(const std::shared_ptr<const MeshCollider::Mesh>&) { return nullptr; }
    static void Copy(const std::shared_ptr<const MeshCollider::Mesh>& src,
                     std::shared_ptr<const MeshCollider::Mesh>& dst, const CopyContext&) {
        dst = src;
    }
};
