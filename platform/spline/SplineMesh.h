#pragma once
#include <vector>

#include <memory>
#include "platform/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"

#include "platform/render/Mesh.h"
#include "platform/spline/SizeModifier.h"
#include "platform/spline/SplinePath.h"

/// The track's surface: a cross-section swept along a path, widened where the size modifier's
/// keys say so. The cross-section is a line of points (x across the path, to its right; y up),
/// walked from left to right; its faces look to the left of each step, so a floor from -x to +x
/// faces up. The mesh is built at creation and on Rebuild, in this object's local space.
///
/// Scene files: {"type": "SplineMesh", "spline": "Track", "shape": [[-2, 0.5], [-2, 0], [2, 0],
/// [2, 0.5]], "spacing": 0.5, "sizeModifier": [{"outerStart": 0.4, "outerEnd": 0.6, "size": 1}]}.
class SplineMesh final : public Component {
public:
    static void Reflect(Fields<SplineMesh>& f);

    /// The keys of the size modifier, in list order.
    const std::vector<SizeModifierKey>& sizeModifierKeys() const { return keys_; }
    void setSizeModifierKeys(std::vector<SizeModifierKey> keys);
    const std::vector<glm::vec2>& shape() const { return shape_; }
    void setShape(std::vector<glm::vec2> shape);

    /// The generated triangles; valid until the next Rebuild.
    const Mesh& mesh() const { return *mesh_; }
    /// The same triangles, shared with whoever draws or collides with them.
    std::shared_ptr<const Mesh> sharedMesh() const { return mesh_; }
    /// Sweeps the cross-section along the path again (after the path or the keys changed).
    void Rebuild();

    SplinePath* spline() const { return spline_.get(); }
    void setSpline(SplinePath* path) { spline_ = path; }

    /// The most triangles one path mesh may have: the collider's mesh tree stops working past a
    /// few million, and memory and build time grow with them.
    static constexpr double kMaxTriangles = 500000;

protected:
    void Awake() override;
    void ValidateLoaded() const override;

private:
    Ref<SplinePath> spline_;
    std::vector<glm::vec2> shape_{{-2.0f, 0.5f}, {-2.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 0.5f}};
    float spacing_ = 0.5f;
    std::vector<SizeModifierKey> keys_;
    /// Rings the sweep takes along the path; 0 when the path has no length.
    double RingCount() const;
    void Sweep(Mesh& m) const;
    void AddRing(Mesh& m, const SplineSample& at, double widthScale, float along) const;
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
};
