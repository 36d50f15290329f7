/*
 * Checks the geometry of the built-in meshes and the messages of mesh validation. Each built-in is
 * compared with its expected bounds, then walked triangle by triangle to compare winding, outward
 * direction and stored normals. A hand-made triangle is then broken in two ways to see what
 * Validate reports; an empty string means the mesh is consistent.
 */
#include <gtest/gtest.h>

#include "platform/render/Mesh.h"

// Every built-in mesh is consistent, closed where it should be, and its normals point outward
// (away from the centre), so lighting and back-face culling agree.
TEST(BuiltinMesh, MeshesAreConsistentAndFaceOutward) {
    struct Case {
        const char* name;
        glm::vec3 lo, hi;
    };
    const Case cases[] = {
        {"sphere", glm::vec3(-0.5f), glm::vec3(0.5f)},    {"coarse-sphere", glm::vec3(-0.5f), glm::vec3(0.5f)},
        {"box", glm::vec3(-0.5f), glm::vec3(0.5f)},       {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}}, {"plane", {-5, 0, -5}, {5, 0, 5}},
        {"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = BuiltinMesh(c.name);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->Validate(), "");
        EXPECT_GT(mesh->triangleCount(), 0u);
        auto [lo, hi] = mesh->Bounds();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lo[i], c.lo[i], 1e-4f);
            EXPECT_NEAR(hi[i], c.hi[i], 1e-4f);
        }
        const glm::vec3 centre = (c.lo + c.hi) * 0.5f;
        // Three consecutive indices make one triangle, and their order gives the winding.
        for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
            const glm::vec3 a = mesh->positions[mesh->indices[t]];
            const glm::vec3 b = mesh->positions[mesh->indices[t + 1]];
            const glm::vec3 d = mesh->positions[mesh->indices[t + 2]];
            // The cross product points to the side from which a, b, d run counter-clockwise; its
            // length is twice the triangle's area, so a near-zero length means there is no
            // direction to test.
            const glm::vec3 n = glm::cross(b - a, d - a);
            if (glm::length(n) < 1e-6f) continue;  // degenerate triangles at the poles
            const glm::vec3 out = (a + b + d) / 3.0f - centre;
            // A triangle centred on the mesh's own centre has no outward direction, so its first
            // vertex normal stands in.
            const glm::vec3 reference = glm::length(out) > 1e-4f ? out : mesh->normals[mesh->indices[t]];
            ASSERT_GE(glm::dot(n, reference), 0.0f) << "triangle " << t / 3 << " faces inward";
            ASSERT_GE(glm::dot(mesh->normals[mesh->indices[t]], n), 0.0f) << "normal disagrees with winding";
        }
    }
    EXPECT_EQ(BuiltinMesh("teapot"), nullptr);
    EXPECT_EQ(BuiltinMesh("box"), BuiltinMesh("box")) << "built once and shared";
}

TEST(Mesh, ValidateNamesTheProblem) {
    Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.indices = {0, 1, 2};
    EXPECT_EQ(m.Validate(), "normals and positions differ in count");
    m.RecalculateNormals();
    EXPECT_EQ(m.Validate(), "");
    EXPECT_NEAR(m.normals[0].z, 1.0f, 1e-6f);
    // Three positions allow indices 0 to 2, so 3 is the first value out of range.
    m.indices = {0, 1, 3};
    EXPECT_EQ(m.Validate(), "index 3 is past the last position");
}
