/*
 * Sweeps a flat two-unit-wide edge along a straight ten-unit path and inspects the resulting
 * vertices, triangles and widths. The mesh is read after an explicit Rebuild, so changes to keys,
 * path or transform have to come before that call. Path and mesh sit on the same object, which
 * matters for the test of local space.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/loop/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/spline/SplineMesh.h"
#include "platform/spline/SplinePath.h"

namespace {
class SplineMeshes : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        GameObject& track = GameObject::Create("Track");
        path = &track.AddComponent<SplinePath>();
        path->SetPoints({{0, 0, 0}, {0, 0, 10}});
        mesh = &track.AddComponent<SplineMesh>();
        // A single edge from x = -1 to x = 1, which gives the plain width of 2.
        mesh->setShape({{-1, 0}, {1, 0}});
        mesh->setSpline(path);
    }
    void TearDown() override { Engine::Reset(); }

    // Widest extent across the path of the vertices near `z`.
    float WidthAt(float z) const {
        // The limits start the wrong way round, so a place without vertices gives a huge negative
        // width and fails the checks. Rings lie 0.5 apart, and 0.26 to either side is just enough
        // to catch one.
        float lo = 1e9f, hi = -1e9f;
        for (const glm::vec3& p : mesh->mesh().positions)
            if (std::abs(p.z - z) < 0.26f) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
        return hi - lo;
    }

    SplinePath* path = nullptr;
    SplineMesh* mesh = nullptr;
};
}  // namespace

TEST_F(SplineMeshes, AFloorSweptAlongThePathFacesUpWithConsistentArrays) {
    mesh->Rebuild();
    const Mesh& m = mesh->mesh();
    ASSERT_EQ(m.positions.size(), m.normals.size());
    ASSERT_EQ(m.positions.size(), m.uvs.size());
    EXPECT_EQ(m.triangleCount(), 2u * 20u);  // 21 rings every 0.5 units, one edge
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                        c = m.positions[m.indices[i + 2]];
        // An upward cross product means the triangle faces up; swapping two indices would turn it
        // over.
        ASSERT_GT(glm::cross(b - a, c - a).y, 0.0f)
            << "triangle " << i / 3 << " must wind counter-clockwise from above";
        ASSERT_LT(*std::max_element(m.indices.begin(), m.indices.end()), m.positions.size());
    }
    for (const glm::vec3& n : m.normals) EXPECT_NEAR(n.y, 1.0f, 1e-5f);
    EXPECT_NEAR(WidthAt(5.0f), 2.0f, 1e-4f);
}

TEST_F(SplineMeshes, ASizeKeyWidensTheMiddleOfItsStretchByItsSize) {
    // The stretch runs from fraction 0.3 to 0.7, so its middle is at 0.5, or z = 5, where the
    // width is 2 x (1 + 1) = 4.
    mesh->setSizeModifierKeys({{0.3, 0.7, 1.0f}});
    mesh->Rebuild();
    EXPECT_NEAR(WidthAt(5.0f), 4.0f, 1e-3f);  // middle: width x (1 + size)
    EXPECT_NEAR(WidthAt(1.0f), 2.0f, 1e-4f);  // outside the stretch
    const float easing = WidthAt(3.5f);       // inside the first quarter
    EXPECT_GT(easing, 2.0f);
    EXPECT_LT(easing, 4.0f);
}

TEST_F(SplineMeshes, VerticesAreInTheMeshObjectsOwnSpace) {
    mesh->transform().setPosition({100, 0, 0});
    path->SetPoints({{0, 0, 0}, {0, 0, 10}});  // the path moved with it: its world table rebuilds
    mesh->Rebuild();
    // In world space x would lie between 99 and 101; in the object's own space it stays within 1
    // of zero.
    for (const glm::vec3& p : mesh->mesh().positions) ASSERT_LE(std::abs(p.x), 1.0f + 1e-4f);
}
