#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Frustum.h"
#include "platform/render/Mesh.h"
#include "platform/render/SphereDetail.h"

// A camera at the origin looking down -z (60 degrees high, square, near 1, far 100) and an
// orthographic box of x, y in [-10, 10], z in [-50, 50] (a light's): which spheres are kept.
TEST(Frustum, KeepsWhatTouchesTheViewAndDropsWhatLiesWhollyOutside) {
    const Frustum camera(glm::perspective(glm::radians(60.0f), 1.0f, 1.0f, 100.0f));
    const Frustum box(glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, -50.0f, 50.0f));
    // The side planes of the camera pass through the origin at 30 degrees from -z: at depth 10
    // they are 10 tan 30 = 5.77 off the axis, and a point 0.5 further out is 0.5 cos 30 away.
    struct Case {
        const char* what;
        const Frustum& frustum;
        glm::vec3 centre;
        float radius;
        bool excluded;
    };
    const Case cases[] = {
        {"straight ahead", camera, {0, 0, -10}, 0.5f, false},
        {"behind the camera", camera, {0, 0, 5}, 0.5f, true},
        {"behind, but reaching past the near plane", camera, {0, 0, 0}, 1.5f, false},
        {"past the far plane", camera, {0, 0, -101}, 0.5f, true},
        {"reaching back over the far plane", camera, {0, 0, -100.4f}, 0.5f, false},
        {"just outside the left side", camera, {-6.6f, 0, -10}, 0.5f, true},
        {"straddling the left side", camera, {-6.0f, 0, -10}, 0.5f, false},
        {"just above the top", camera, {0, 6.6f, -10}, 0.5f, true},
        {"straddling the bottom", camera, {0, -6.0f, -10}, 0.5f, false},
        {"inside the box", box, {9, -9, 40}, 0.5f, false},
        {"outside the box's side", box, {10.6f, 0, 0}, 0.5f, true},
        {"beyond the box's depth", box, {0, 0, -50.6f}, 0.5f, true},
        {"straddling the box's depth", box, {0, 0, 50.4f}, 0.5f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.frustum.Excludes(c.centre, c.radius), c.excluded) << c.what;
}

TEST(Frustum, WorldBoundingSphereFollowsTheModelAndItsLargestScale) {
    const glm::mat4 model =
        glm::scale(glm::rotate(glm::translate(glm::mat4(1), {1, 2, 3}), 1.0f, {0, 1, 0}), {0.5f, 3.0f, 2.0f});
    glm::vec3 centre;
    float radius = 0.0f;
    WorldBoundingSphere(model, {0, 1, 0}, 0.5f, centre, radius);
    EXPECT_NEAR(glm::distance(centre, glm::vec3(1, 5, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(radius, 1.5f, 1e-5f);
}

// The sphere picked for a size on screen never strays from the true sphere by more than the
// tolerance (measured on the mesh drawn), is the coarsest that keeps to it, and a huge or
// unknown size gets the full built-in sphere.
TEST(SphereDetail, PicksTheCoarsestSphereThatKeepsWithinTheTolerance) {
    const auto& finest = BuiltinMesh("sphere");
    std::size_t lastTriangles = 0;
    bool sawCoarser = false;
    for (float radius = 0.5f; radius < 400.0f; radius *= 1.25f) {
        SCOPED_TRACE(radius);
        const Mesh& picked = *SphereForRadius(radius);
        EXPECT_EQ(picked.Validate(), "");
        if (&picked != finest.get()) {
            sawCoarser = true;
            EXPECT_LE(SphereSag(picked) * radius, 1.0f);
        }
        EXPECT_GE(picked.triangleCount(), lastTriangles) << "a larger sphere got fewer triangles";
        lastTriangles = picked.triangleCount();
    }
    EXPECT_TRUE(sawCoarser);
    EXPECT_EQ(SphereForRadius(1000.0f), finest);
    EXPECT_EQ(SphereForRadius(INFINITY), finest);
    EXPECT_EQ(SphereForRadius(NAN), finest);
    // The levels between are the built-in coarse sphere and ones coarser still.
    EXPECT_EQ(SphereForRadius(20.0f), BuiltinMesh("coarse-sphere"));
    EXPECT_LT(SphereForRadius(1.0f)->triangleCount(), BuiltinMesh("coarse-sphere")->triangleCount());
}
