/*
 * Keeps a renderer's mesh as a shared pointer and converts it to and from data files, where null
 * means no mesh and a string is looked up with BuiltinMesh.
 */
#include "platform/render/MeshRenderer.h"

void MeshRenderer::Reflect(Fields<MeshRenderer>& f) {
    ReflectRenderer(f);
    f.Field("mesh", &MeshRenderer::mesh_);
}
BALLCHAIN_COMPONENT(MeshRenderer);

bool MeshRenderer::setMesh(const std::string& builtinName) {
    auto found = BuiltinMesh(builtinName);
    if (!found) return false;
    mesh_ = std::move(found);
    return true;
}

void FieldCodec<std::shared_ptr<const Mesh>>::Read(const Json& j, std::shared_ptr<const Mesh>& v, ReadContext&) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (j.is_string())
        if (auto found = BuiltinMesh(j.get<std::string>())) {
            v = std::move(found);
            return;
        }
    field_detail::Fail("one of sphere box cylinder capsule plane quad coarse-sphere", j);
}

Json FieldCodec<std::shared_ptr<const Mesh>>::Write(const std::shared_ptr<const Mesh>& v) {
    // Read takes this name back only if BuiltinMesh knows it.
    if (!v) return nullptr;
    return v->name;
}
