#include "platform/render/SphereDetail.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
struct Level {
    std::shared_ptr<const Mesh> mesh;
    float sag;
};

Level Made(std::shared_ptr<const Mesh> mesh) {
    const float sag = SphereSag(*mesh);
    return {std::move(mesh), sag};
}

Level Made(int rings, int segments, const char* name) {
    Mesh m = SphereMesh(rings, segments);
    m.name = name;
    return Made(std::make_shared<const Mesh>(std::move(m)));
}

// Finest first.
const std::array<Level, 4>& Levels() {
    static const std::array<Level, 4> levels = {Made(BuiltinMesh("sphere")), Made(BuiltinMesh("coarse-sphere")),
                                                Made(6, 12, "sphere-12"), Made(4, 8, "sphere-8")};
    return levels;
}
}  // namespace

float SphereSag(const Mesh& sphere) {
    float radius = 0.0f;
    for (const glm::vec3& p : sphere.positions) radius = std::max(radius, glm::length(p));
    if (radius <= 0.0f) return 0.0f;
    // The deepest point of a flat triangle lies on its plane, so the plane's distance from the
    // centre bounds how far it sinks. Triangles squeezed to a line at the poles are skipped.
    float nearest = radius;
    for (std::size_t i = 0; i + 2 < sphere.indices.size(); i += 3) {
        const glm::vec3 a = sphere.positions[sphere.indices[i]];
        const glm::vec3 n =
            glm::cross(sphere.positions[sphere.indices[i + 1]] - a, sphere.positions[sphere.indices[i + 2]] - a);
        const float area = glm::length(n);
        if (area < 1e-9f) continue;
        nearest = std::min(nearest, std::abs(glm::dot(n / area, a)));
    }
    return 1.0f - nearest / radius;
}

const std::shared_ptr<const Mesh>& SphereForRadius(float radius, float tolerance) {
    const auto& levels = Levels();
    if (std::isfinite(radius) && tolerance > 0.0f)
        for (std::size_t i = levels.size(); i-- > 1;)
            if (std::abs(radius) * levels[i].sag <= tolerance) return levels[i].mesh;
    return levels.front().mesh;
}
