/*
 * Checks the geometry of a path by asking for points, directions, lengths and projections at
 * fractions of its length. Fractions measure distance travelled, not control points passed, and
 * much of the rest follows from that: even speed, projection back to the same fraction, clamping
 * at open ends and wrapping on loops. Control points are given in the path object's space, while
 * results come back in world space.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/loop/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/spline/SplinePath.h"

namespace {
class SplinePaths : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    // The path belongs to the engine's object, so the returned reference lasts until the reset in
    // TearDown.
    SplinePath& MakePath(std::vector<glm::vec3> points, bool closed = false) {
        SplinePath& path = GameObject::Create("Track").AddComponent<SplinePath>();
        path.SetPoints(std::move(points), closed);
        return path;
    }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// An S-bend: straight, left, right, straight again.
std::vector<glm::vec3> SBend() { return {{0, 0, 0}, {0, 0, 20}, {10, 0, 30}, {0, 0, 40}, {0, 0, 60}}; }
}  // namespace

TEST_F(SplinePaths, AStraightPathIsMeasuredInWorldUnitsAndPointsAlongItself) {
    SplinePath& path = MakePath({{0, 0, 0}, {0, 0, 10}});
    EXPECT_NEAR(path.CalculateLength(), 10.0, 1e-4);
    ExpectNear(path.EvaluatePosition(0.25), {0, 0, 2.5f}, 1e-3f);
    ExpectNear(path.EvaluateDirection(0.6), Math::Forward, 1e-5f);
    ExpectNear(path.Evaluate(0.5).up, Math::Up, 1e-5f);
    // From 0.2 to 0.7 is half of the 10 units.
    EXPECT_NEAR(path.CalculateLength(0.2, 0.7), 5.0, 1e-4);
}

TEST_F(SplinePaths, EqualStepsOfTheFractionAreEqualDistancesAlongACurve) {
    SplinePath& path = MakePath(SBend());
    const double length = path.CalculateLength();
    // The straight line from first to last point is 60, so a greater length shows that the bends
    // are measured; the lines between neighbouring points already add up to about 68.3.
    ASSERT_GT(length, 60.0);
    const int steps = 400;
    const double expected = length / steps;
    for (int i = 0; i < steps; ++i) {
        const float chord =
            glm::length(path.EvaluatePosition(double(i + 1) / steps) - path.EvaluatePosition(double(i) / steps));
        // A chord cuts slightly inside a bend, hence the 2 % allowance. Fractions spread evenly
        // over the control points would miss it by far, as their spacing varies from about 14 to
        // 20 units.
        ASSERT_NEAR(chord, expected, expected * 0.02) << "step " << i;
    }
}

TEST_F(SplinePaths, TheCurvePassesThroughEveryControlPointAndProjectsBackOntoItself) {
    SplinePath& path = MakePath(SBend());
    for (const glm::vec3& p : SBend()) {
        const double at = path.Project(p);
        ExpectNear(path.EvaluatePosition(at), p, 0.02f);
    }
    // A point off to the side of the path (and above it) projects to the place beside it.
    for (double p : {0.1, 0.45, 0.8}) {
        const SplineSample at = path.Evaluate(p);
        // The offset of 2 to the right and 1 up is square to the direction of travel, so the
        // nearest place on the path is still the one it started from.
        EXPECT_NEAR(path.Project(at.position + at.right() * 2.0f + at.up), p, 1e-4) << p;
    }
}

TEST_F(SplinePaths, OpenPathsClampFractionsAndClosedPathsWrapThem) {
    SplinePath& open = MakePath(SBend());
    ExpectNear(open.EvaluatePosition(1.5), {0, 0, 60}, 1e-3f);
    ExpectNear(open.EvaluatePosition(-0.5), {0, 0, 0}, 1e-3f);
    // The distance asked for goes far beyond the end, so the travel stops at exactly 1.
    EXPECT_DOUBLE_EQ(open.Travel(0.9, 1000.0), 1.0);

    // The first point is not repeated at the end; the closed flag joins the last point back to it.
    SplinePath& loop = MakePath({{0, 0, 0}, {10, 0, 10}, {0, 0, 20}, {-10, 0, 10}}, true);
    ExpectNear(loop.EvaluatePosition(1.25), loop.EvaluatePosition(0.25), 1e-4f);
    ExpectNear(loop.EvaluatePosition(-0.25), loop.EvaluatePosition(0.75), 1e-4f);
    ExpectNear(loop.EvaluatePosition(1.0), {0, 0, 0}, 1e-3f);
    // The seam is smooth: the direction just before the end is the direction at the start.
    ExpectNear(loop.EvaluateDirection(0.9999), loop.EvaluateDirection(0.0), 1e-2f);
}

TEST_F(SplinePaths, PointsAreLocalToThePathObjectAndFollowItWhenItMoves) {
    SplinePath& path = MakePath({{0, 0, 0}, {0, 0, 10}});
    path.transform().setPosition({5, 1, 0});
    ExpectNear(path.EvaluatePosition(0.5), {5, 1, 5}, 1e-3f);
    path.transform().setEulerAngles({0, 90, 0});
    ExpectNear(path.EvaluateDirection(0.5), Math::Right, 1e-4f);
    // A quarter turn carries local z onto world x, so the end 10 units along lands at 5 + 10 = 15.
    ExpectNear(path.EvaluatePosition(1.0), {15, 1, 0}, 1e-3f);
}

TEST_F(SplinePaths, RepeatedPointsNeverTurnIntoNaN) {
    // The doubled points make stretches of zero length at both ends. Normalising a direction or
    // dividing by a length there would give NaN, and the total must still be 5.
    SplinePath& path = MakePath({{0, 0, 0}, {0, 0, 0}, {0, 0, 5}, {0, 0, 5}});
    for (double p : {0.0, 0.1, 0.5, 0.99, 1.0}) {
        const SplineSample s = path.Evaluate(p);
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(std::isfinite(s.position[k])) << p;
            ASSERT_TRUE(std::isfinite(s.forward[k])) << p;
        }
    }
    EXPECT_NEAR(path.CalculateLength(), 5.0, 1e-3);
}
