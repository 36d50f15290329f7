#include "platform/spline/SplineMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Log.h"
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
    const double triangles = 2.0 * std::max(0.0, RingCount() - 1.0) * double(shape_.size() - 1);
    if (!(triangles <= kMaxTriangles)) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "the path '%s' is %.6g long: swept every %g ('spacing') with %zu cross-section points that is "
                      "%.6g triangles, more than the %.0f a path mesh may have",
                      spline_->gameObject().path().c_str(), spline_->CalculateLength(), double(spacing_), shape_.size(),
                      triangles, kMaxTriangles);
        throw DataError(text);
    }
}

// In doubles: a long path over a small spacing is more rings than an int holds.
double SplineMesh::RingCount() const {
    if (!spline_) return 0.0;
    const double length = spline_->CalculateLength();
    if (!(length > 0.0)) return 0.0;
    const float spacing = spacing_ > 0.0f ? spacing_ : 0.5f;
    return std::max(2.0, std::ceil(length / spacing) + 1.0);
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
    const double ringCount = RingCount();
    if (ringCount < 2.0) return;
    // Set in code past what a scene file may ask for: refused the same way, with a message.
    if (!(2.0 * (ringCount - 1.0) * double(shape_.size() - 1) <= kMaxTriangles)) {
        Log::Error(describe() + ": the path is too long for its spacing; the mesh stays empty");
        return;
    }
    const int rings = static_cast<int>(ringCount);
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
