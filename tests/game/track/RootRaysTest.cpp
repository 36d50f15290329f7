#include <gtest/gtest.h>

#include <cmath>

#include "track/EdgeController.h"
#include "track/RootRays.h"

namespace {
constexpr glm::vec3 kUp{0, 1, 0}, kForward{0, 0, 1}, kRight{1, 0, 0};

void ExpectNear(const glm::vec3& got, const glm::vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

struct RayCase {
    const char* name;
    RootRayPattern pattern;  // θ, L, offset between sets, h
    int set;
    // Expected: origins of rays 1..4, unit directions of rays 1, 2 and 4, and the four lengths.
    glm::vec3 origins[4];
    glm::vec3 directions[3];
    float lengths[4];
};

const float s30 = 0.5f, c30 = std::sqrt(3.0f) / 2.0f;
const RayCase kRays[] = {
    // Straight down: the slanted rays are parallel and the outward ray has no length.
    {"theta 0",
     {0, 2, 0.5f, 0.5f},
     0,
     {{0.5f, 0, 0}, {-0.5f, 0, 0}, {-0.5f, 0, 0}, {-0.5f, -2, 0}},
     {{0, -1, 0}, {0, -1, 0}, {0, 0, 0}},
     {2, 2, 1, 0}},
    // One origin for both slanted rays: the segment between them has no length.
    {"h 0",
     {30, 2, 0.5f, 0},
     0,
     {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {-2 * s30, -2 * c30, 0}},
     {{s30, -c30, 0}, {-s30, -c30, 0}, {-1, 0, 0}},
     {2, 2, 0, 2}},
    // θ 30°, L 2: the outward ray starts at the far end of ray 2 and runs 2 units along -right.
    {"theta 30, L 2",
     {30, 2, 0.5f, 0.5f},
     0,
     {{0.5f, 0, 0}, {-0.5f, 0, 0}, {-0.5f, 0, 0}, {-0.5f - 2 * s30, -2 * c30, 0}},
     {{s30, -c30, 0}, {-s30, -c30, 0}, {-1, 0, 0}},
     {2, 2, 1, 2}},
    // The third set of three starts 1 unit behind the root.
    {"set 2 of offset 0.5",
     {30, 2, 0.5f, 0.5f},
     2,
     {{0.5f, 0, -1}, {-0.5f, 0, -1}, {-0.5f, 0, -1}, {-0.5f - 2 * s30, -2 * c30, -1}},
     {{s30, -c30, 0}, {-s30, -c30, 0}, {-1, 0, 0}},
     {2, 2, 1, 2}},
};
}  // namespace

TEST(RootRays, EachSetCastsTwoSlantedRaysTheSegmentBetweenThemAndAnOutwardRay) {
    for (const RayCase& c : kRays) {
        SCOPED_TRACE(c.name);
        const auto rays = RootRaySet(c.pattern, c.set, glm::vec3(0.0f), kUp, kForward, kRight);
        for (int i = 0; i < 4; ++i) {
            ExpectNear(rays[i].origin, c.origins[i], "origin");
            EXPECT_NEAR(rays[i].maxDistance, c.lengths[i], 1e-5f) << "ray " << i + 1;
        }
        ExpectNear(rays[0].direction, c.directions[0], "ray 1");
        ExpectNear(rays[1].direction, c.directions[1], "ray 2");
        ExpectNear(rays[3].direction, c.directions[2], "ray 4");
        // Ray 3 runs from the left origin to the right one.
        ExpectNear(rays[2].origin + rays[2].direction, rays[0].origin, "ray 3 reaches the right origin");
        EXPECT_EQ(rays[0].color, Color(1, 0, 0, 1));
        EXPECT_EQ(rays[1].color, Color(1, 0, 0, 1));
        EXPECT_EQ(rays[2].color, Color(0, 0, 1, 1));
        EXPECT_EQ(rays[3].color, Color(0, 1, 0, 1));
    }
}

TEST(RootRays, ThePatternTurnsWithTheRoot) {
    // A root facing +x: right is -z, and set 1 sits one offset behind it along -x.
    const auto rays = RootRaySet({30, 2, 0.5f, 0.5f}, 1, {10, 2, 0}, kUp, {1, 0, 0}, {0, 0, -1});
    ExpectNear(rays[0].origin, {9.5f, 2, -0.5f}, "right origin");
    ExpectNear(rays[0].direction, {0, -c30, -s30}, "ray 1 tilts towards right");
    ExpectNear(rays[3].direction, {0, 0, 1}, "ray 4 runs along -right");
}

TEST(EdgeController, RootsSitAtEvenFractionsEndingAtTheEndOfThePath) {
    EXPECT_EQ(EdgeController::RootFraction(1, 4), 0.25);
    EXPECT_EQ(EdgeController::RootFraction(2, 4), 0.5);
    EXPECT_EQ(EdgeController::RootFraction(3, 4), 0.75);
    EXPECT_EQ(EdgeController::RootFraction(4, 4), 1.0);
    // Computed in 32-bit floats and widened: a third is not the double nearest 1/3.
    EXPECT_NE(EdgeController::RootFraction(1, 3), 1.0 / 3.0);
}
