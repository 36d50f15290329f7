// An end zone's camera shows the zone as large as the screen allows, in portrait and landscape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "endzone/ZoneFraming.h"
#include "platform/objects/Transform.h"
#include "support/ChainFixture.h"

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
