// An end zone's camera shows the zone as large as the screen allows, in portrait and landscape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "endzone/ZoneFraming.h"
#include "platform/objects/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "support/ChainFixture.h"
#include "support/PieceFixture.h"

namespace {
// A zone turned and moved off the origin; its camera frames an 8 x 6 m rectangle about (1, 2, 0),
// seen along the zone's +z.
std::string ZoneScene(float bias) {
    return R"({"name": "Test", "objects": [{"name": "Zone", "position": [5, -3, 7], "rotation": [0, 40, 0],
        "children": [{"name": "Cam", "components": [{"type": "VirtualCamera", "fieldOfView": 50},
            {"type": "ZoneFraming", "_centre": [1, 2, 0], "_size": [8, 6], "_viewDirection": [0, 0, 1],
             "_verticalBias": )" +
           std::to_string(bias) + "}]}]}]}";
}

struct Extent {
    float minX = 9, maxX = -9, minY = 9, maxY = -9;
};

// Where the rectangle's corners land on a `width` x `height` screen, in -1..1 both ways.
Extent Corners(const ChainFixture& fixture, float width, float height) {
    const Transform& zone = fixture.Find("Zone")->transform();
    const Transform& cam = fixture.Find("Zone/Cam")->transform();
    const float tanHalf = std::tan(25.0f * Math::Deg2Rad), aspect = width / height;
    Extent e;
    for (const glm::vec2 c : {glm::vec2(-4, -3), glm::vec2(4, -3), glm::vec2(-4, 3), glm::vec2(4, 3)}) {
        const glm::vec3 seen =
            glm::inverse(cam.rotation()) * (zone.TransformPoint({1 + c.x, 2 + c.y, 0}) - cam.position());
        const float x = seen.x / (seen.z * tanHalf * aspect), y = seen.y / (seen.z * tanHalf);
        e.minX = std::min(e.minX, x), e.maxX = std::max(e.maxX, x);
        e.minY = std::min(e.minY, y), e.maxY = std::max(e.maxY, y);
    }
    return e;
}
}  // namespace

TEST(ZoneFraming, TheZoneFillsTheScreenItsShapeAllows) {
    ChainFixture fixture;
    ASSERT_TRUE(fixture.LoadScene(ZoneScene(0.5f)));
    ZoneFraming& framing = *fixture.Find("Zone/Cam")->GetComponent<ZoneFraming>();
    const float fill = 1.0f / 1.04f;  // the default margin

    framing.Frame(540, 960);  // portrait: the width fills the screen, centred up and down
    Extent e = Corners(fixture, 540, 960);
    EXPECT_NEAR(e.maxX, fill, 1e-3f);
    EXPECT_NEAR(e.minX, -fill, 1e-3f);
    EXPECT_NEAR(e.maxY + e.minY, 0.0f, 1e-3f);
    EXPECT_LT(e.maxY, fill);

    framing.Frame(960, 540);  // landscape: the height does
    e = Corners(fixture, 960, 540);
    EXPECT_NEAR(e.maxY, fill, 1e-3f);
    EXPECT_NEAR(e.minY, -fill, 1e-3f);
    EXPECT_LT(e.maxX, fill);
}

TEST(ZoneFraming, TheBiasPutsTheRoomLeftAboveOrBelowTheZone) {
    ChainFixture fixture;
    ASSERT_TRUE(fixture.LoadScene(ZoneScene(0.0f)));
    fixture.Find("Zone/Cam")->GetComponent<ZoneFraming>()->Frame(540, 960);
    const Extent e = Corners(fixture, 540, 960);
    // The rectangle sits on the bottom of the screen, with only its margin below it.
    EXPECT_NEAR(e.minY, -1.0f + (1.0f - 1.0f / 1.04f) * (e.maxY - e.minY) / 2.0f, 0.02f);
    EXPECT_GT(e.minY, -1.0f);
}

namespace {
// The shipped peg board, with its end camera framed for a screen of `width` x `height`.
class PegBoardFraming : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.LoadRig());
        board = &rig.Place("PegBoard", {40, -30, 50}, {0, 90, 0});
        rig.game.Frames(2);
        cam = &board->transform().Find("EndCam")->gameObject();
        framing = cam->GetComponent<ZoneFraming>();
    }
    // Where a point of the board's space lands on the screen, in -1..1 both ways, and how far
    // ahead of the camera it lies.
    glm::vec3 Seen(const glm::vec3& local, float width, float height) const {
        const Transform& c = cam->transform();
        const glm::vec3 seen = glm::inverse(c.rotation()) * (board->transform().TransformPoint(local) - c.position());
        return {seen.x / (seen.z * TanHalf() * width / height), seen.y / (seen.z * TanHalf()), seen.z};
    }
    float TanHalf() const { return std::tan(0.5f * cam->GetComponent<VirtualCamera>()->fieldOfView() * Math::Deg2Rad); }
    // How many pixels across a ball (0.25 m in radius) at `local` is on a screen `height` high.
    float BallPixels(const glm::vec3& local, float width, float height) const {
        return 2.0f * 0.25f / (Seen(local, width, height).z * TanHalf()) * 0.5f * height;
    }
    Extent Box(float width, float height) const {
        Extent e;
        const glm::vec3 c = framing->centre();
        const glm::vec2 half = 0.5f * framing->size();
        for (const glm::vec2 s : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
            const glm::vec3 at = Seen(c + glm::vec3(s * half, 0.0f), width, height);
            e.minX = std::min(e.minX, at.x), e.maxX = std::max(e.maxX, at.x);
            e.minY = std::min(e.minY, at.y), e.maxY = std::max(e.maxY, at.y);
        }
        return e;
    }
    // Every ball of the chain held still at `local` (spread a little across the board).
    void HoldBallsAt(const glm::vec3& local) {
        float x = -2.0f;
        for (GameObject* ball : rig.Balls()) {
            ball->GetComponent<Rigidbody>()->setIsKinematic(true);
            PieceFixture::Teleport(*ball, board->transform().TransformPoint(local + glm::vec3(x, 0, 0)));
            x += 0.6f;
        }
    }
    PieceFixture rig;
    GameObject* board = nullptr;
    GameObject* cam = nullptr;
    ZoneFraming* framing = nullptr;
};
}  // namespace

// The board fills an upright 9:16 screen and a landscape one, all but the margin (no band of
// plain wall above or beside it), and a ball on it is large enough to follow on the upright one.
TEST_F(PegBoardFraming, TheBoardFillsTheScreenUprightAndInLandscape) {
    const float fill = 1.0f / 1.02f;  // the board's margin
    for (const glm::vec2 screen : {glm::vec2(540, 960), glm::vec2(960, 540)}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        framing->Frame(screen.x, screen.y);
        const Extent e = Box(screen.x, screen.y);
        EXPECT_NEAR(e.minX, -fill, 2e-3f);
        EXPECT_NEAR(e.maxX, fill, 2e-3f);
        EXPECT_LE(e.minY, -fill + 2e-3f);
        EXPECT_GE(e.maxY, fill - 2e-3f);
    }
    framing->Frame(540, 960);
    // The whole board is in view upright: the bins' labels and the apex pin.
    for (const char* part : {"Hole1/Label", "Hole6/Label", "Hole1/Count"}) {
        const Transform& t = board->transform();
        const glm::vec3 at = Seen(t.InverseTransformPoint(t.Find(part)->position()), 540, 960);
        EXPECT_LT(std::abs(at.x), 1.0f) << part;
        EXPECT_GT(at.y, -1.0f) << part;
    }
    // A ball on the far side of the board, where it is smallest.
    const float pixels = BallPixels(framing->centre() + glm::vec3(0, 0, 0.45f), 540, 960);
    EXPECT_GE(pixels, 14.0f);
    RecordProperty("ball_pixels_540x960", std::to_string(pixels));
}

// In landscape the board is taller than the screen: the view starts at the top, where the balls
// come in, follows them down as they fall, and back up, never leaving the board.
TEST_F(PegBoardFraming, InLandscapeTheViewFollowsTheBallsDownTheBoard) {
    const float fill = 1.0f / 1.02f;
    framing->Frame(960, 540);
    EXPECT_NEAR(Box(960, 540).maxY, fill, 2e-3f) << "at the top before any ball is over the board";
    const float bottom = framing->centre().y - 0.5f * framing->size().y;
    HoldBallsAt({0, bottom + 0.3f, 0});  // in the bins
    auto followFor = [&](float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) framing->Follow(0.02f), framing->Frame(960, 540);
    };
    followFor(0.2f);
    const Extent partWay = Box(960, 540);
    EXPECT_GT(partWay.maxY, fill + 0.05f) << "moving down, not jumping";
    EXPECT_GT(partWay.minY, -5.0f);
    followFor(3.0f);
    EXPECT_NEAR(Box(960, 540).minY, -fill, 2e-3f) << "down at the bins, and no further";
    const float ballY = Seen({0, bottom + 0.3f, 0}, 960, 540).y;
    EXPECT_GT(ballY, -1.0f);
    EXPECT_LT(ballY, 1.0f);

    // Balls beside the board (on the ramp outside it) are not followed.
    HoldBallsAt({9.0f, framing->centre().y + 0.5f * framing->size().y - 1.0f, 0});
    followFor(3.0f);
    EXPECT_NEAR(Box(960, 540).minY, -fill, 2e-3f);

    // Upright, the whole board shows whatever the balls do.
    framing->Frame(540, 960);
    EXPECT_NEAR(Box(540, 960).minY, -fill, 5e-3f);
    EXPECT_NEAR(Box(540, 960).maxY, fill, 5e-3f);
}
