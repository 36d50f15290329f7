#pragma once
#include <memory>
#include <string>

#include "platform/render/LiveList.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

/// Draws a mesh with the object's transform: a built-in one named in the data file
/// ({"type": "MeshRenderer", "mesh": "sphere", "material": {"asset": "BallRed"}}) or one made in
/// code (the track). Copies of the object share the mesh.
class MeshRenderer final : public Renderer {
public:
    static void Reflect(Fields<MeshRenderer>& f);

    /// The mesh drawn; null draws nothing.
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    /// Draws `mesh`. Edit a mesh in place only with MarkChanged(), so the GPU copy follows.
    void setMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
    /// Draws the built-in mesh `name`; false (and no change) for an unknown name.
    bool setMesh(const std::string& builtinName);

    /// Every enabled mesh renderer on an active object.
    static const std::vector<MeshRenderer*>& All() { return LiveList<MeshRenderer>::All(); }

protected:
    void OnEnable() override { LiveList<MeshRenderer>::Add(this); }
    void OnDisable() override { LiveList<MeshRenderer>::Remove(this); }

private:
    template <class>
    friend class LiveList;
    LivePlace livePlace_;  // its place among the enabled ones
    std::shared_ptr<const Mesh> mesh_;
};

/// Meshes in data files: a built-in mesh name, or null for none.
template <>
struct FieldCodec<std::shared_ptr<const Mesh>> {
    static const char* Name() { return "mesh"; }
    static void Read(const Json& j, std::shared_ptr<const Mesh>& v, ReadContext& ctx);
    static Json Write(const std::shared_ptr<const Mesh>& v);
    static void Copy(const std::shared_ptr<const Mesh>& src, std::shared_ptr<const Mesh>& dst, const CopyContext&) {
        dst = src;
    }
};
