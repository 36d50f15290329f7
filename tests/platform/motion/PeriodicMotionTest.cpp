// A moving piece swings, spins or slides about the pose it starts play in, in game time.
#include <gtest/gtest.h>

#include <string>

#include "platform/loop/Time.h"
#include "platform/motion/PeriodicMotion.h"
#include "platform/objects/Transform.h"
#include "support/ChainFixture.h"

namespace {
// A piece turned 90 degrees to the right, so its own x axis points along world -z.
std::string PieceScene(const std::string& motion) {
    return R"({"name": "Test", "objects": [{"name": "Piece", "position": [1, 2, 3], "rotation": [0, 90, 0],
               "components": [)" +
           motion + "]}]}";
}

struct Case {
    const char* motion;
    double seconds;
    glm::vec3 position;  // expected world position
    glm::vec3 forward;   // expected world forward
};

const Case kCases[] = {
    // A quarter of the period: the slide at its full amplitude along the piece's own x.
    {R"({"type": "PeriodicMotion", "mode": "Slide", "axis": [1, 0, 0], "amplitude": 2, "period": 4})",
     1.0,
     {1, 2, 1},
     {1, 0, 0}},
    // Started half a period on, at a quarter more it is at the other end.
    {R"({"type": "PeriodicMotion", "mode": "Slide", "axis": [1, 0, 0], "amplitude": 2, "period": 4, "phase": 0.5})",
     1.0,
     {1, 2, 5},
     {1, 0, 0}},
    // A swing of 90 degrees about up, at its full amplitude: forward turned from +x to -z.
    {R"({"type": "PeriodicMotion", "mode": "Swing", "amplitude": 90, "period": 4})", 1.0, {1, 2, 3}, {0, 0, -1}},
    // A spin turns a quarter in a quarter of the period, whatever the amplitude.
    {R"({"type": "PeriodicMotion", "mode": "Spin", "amplitude": 0, "period": 2})", 0.5, {1, 2, 3}, {0, 0, -1}},
    // Three quarters of a spin.
    {R"({"type": "PeriodicMotion", "mode": "Spin", "period": 2})", 1.5, {1, 2, 3}, {0, 0, 1}},
};

// Within one physics step's motion: the first frame of a scene may run no step.
void ExpectNear(const glm::vec3& got, const glm::vec3& want) {
    EXPECT_NEAR(got.x, want.x, 0.07f);
    EXPECT_NEAR(got.y, want.y, 0.07f);
    EXPECT_NEAR(got.z, want.z, 0.07f);
}
}  // namespace

TEST(PeriodicMotion, EachModeMovesThePieceAboutItsStartingPose) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.motion);
        ChainFixture fixture;
        ASSERT_TRUE(fixture.LoadScene(PieceScene(c.motion)));
        fixture.game.Seconds(c.seconds);
        const Transform& piece = fixture.Find("Piece")->transform();
        ExpectNear(piece.position(), c.position);
        ExpectNear(piece.forward(), c.forward);
    }
}

TEST(PeriodicMotion, StandsWhileGameTimeStandsAndReportsItsMotion) {
    ChainFixture fixture;
    ASSERT_TRUE(fixture.LoadScene(
        PieceScene(R"({"type": "PeriodicMotion", "mode": "Slide", "axis": [1, 0, 0], "amplitude": 2, "period": 4})")));
    fixture.game.Seconds(0.5);
    const Transform& piece = fixture.Find("Piece")->transform();
    const auto& motion = *fixture.Find("Piece")->GetComponent<PeriodicMotion>();
    const glm::vec3 before = piece.position();
    // Near 1/8 of the period, on a sine of amplitude 2 and pace 2 pi / 4 per second.
    const float omega = 1.5707963f, d = motion.displacement();
    EXPECT_NEAR(d, 2.0f * 0.7071f, 0.07f);
    EXPECT_NEAR(d * d + motion.rate() * motion.rate() / (omega * omega), 4.0f, 1e-3f);
    EXPECT_NEAR(motion.acceleration(), -omega * omega * d, 1e-3f);
    // Where it would stand at the far end: 2 m along its own x (world -z).
    const glm::vec3 farEnd(motion.PoseAt(2.0f)[3]);
    EXPECT_NEAR(glm::distance(farEnd, glm::vec3(1, 2, 1)), 0.0f, 1e-4f);

    Time::setTimeScale(0.0f);
    fixture.game.Seconds(1.0);
    Time::setTimeScale(1.0f);
    ExpectNear(piece.position(), before);
}
