#include "platform/spline/SplineMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/Transform.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"

BALLCHAIN_COMPONENT(SplineMesh);

void SplineMesh::Reflect(Fields<SplineMesh>& f) {
    f.Field("spline", &SplineMesh::spline_)
        .Field("shape", &SplineMesh::shape_)
        .Field("spacing", &SplineMesh::spacing_)
        .Field("sizeModifier", &SplineMesh::keys_);
}

void SplineMesh::ValidateLoaded() const {
    if (!spline_) throw DataError("a path mesh needs a path ('spline')");
    if (shape_.size() < 2) throw DataError("the cross-section ('shape') needs at least two points");
    if (!(spacing_ > 0.0f)) throw DataError("'spacing' must be above 0");
}

void SplineMesh::Awake() { Rebuild(); }

void SplineMesh::setSizeModifierKeys(std::vector<SizeModifierKey> keys) { keys_ = std::move(keys); }
void SplineMesh::setShape(std::vector<glm::vec2> shape) { shape_ = std::move(shape); }

void SplineMesh::Rebuild() {
    // A fresh mesh each time: whoever holds the old one keeps a consistent copy.
    auto m = std::make_shared<Mesh>();
    m->name = gameObject().name();
    m->version = mesh_->version + 1;
    Sweep(*m);
    mesh_ = std::move(m);
    if (auto* renderer = GetComponent<MeshRenderer>()) renderer->setMesh(mesh_);
    if (auto* collider = GetComponent<MeshCollider>()) collider->SetMesh(mesh_->positions, mesh_->indices);
}

void SplineMesh::Sweep(Mesh& m) const {
    if (!spline_ || shape_.size() < 2) return;
    const double length = spline_->CalculateLength();
    if (length <= 0.0) return;
    const float spacing = spacing_ > 0.0f ? spacing_ : 0.5f;
    const int rings = std::max(2, static_cast<int>(std::ceil(length / spacing)) + 1);
    for (int i = 0; i < rings; ++i) {
        const double percent = double(i) / double(rings - 1);
        // Evaluate clamps or wraps; at 1 a closed path wraps to 0, so its last ring closes the loop.
        SplineSample at = spline_->Evaluate(percent);
        AddRing(m, at, WidthScaleAt(keys_, percent), static_cast<float>(percent * length));
    }
    // Each edge of the cross-section has its own two vertices per ring, so corners stay sharp.
    const auto perRing = static_cast<std::uint32_t>(2 * (shape_.size() - 1));
    for (std::uint32_t r = 0; r + 1 < static_cast<std::uint32_t>(rings); ++r) {
        for (std::uint32_t e = 0; e + 1 < static_cast<std::uint32_t>(shape_.size()); ++e) {
            const std::uint32_t a = r * perRing + 2 * e, b = a + 1, d = a + perRing, c = d + 1;
            m.indices.insert(m.indices.end(), {a, d, c, a, c, b});
        }
    }
}

void SplineMesh::AddRing(Mesh& m, const SplineSample& at, double widthScale, float along) const {
    const glm::vec3 right = at.right();
    const Transform& t = transform();
    float across = 0.0f;
    for (std::size_t e = 0; e + 1 < shape_.size(); ++e) {
        const glm::vec2 from = shape_[e], to = shape_[e + 1];
        const glm::vec2 step = to - from;
        // The face looks to the left of its step through the cross-section.
        const glm::vec3 normal = Math::Normalized(right * -step.y + at.up * step.x);
        const glm::vec3 localNormal = Math::Normalized(t.InverseTransformDirection(normal));
        for (const glm::vec2& p : {from, to}) {
            const glm::vec3 world = at.position + right * float(p.x * widthScale) + at.up * p.y;
            m.positions.push_back(t.InverseTransformPoint(world));
            m.normals.push_back(localNormal);
        }
        m.uvs.emplace_back(across, along);
        across += glm::length(step);
        m.uvs.emplace_back(across, along);
    }
}
