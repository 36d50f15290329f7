// The chain on a slow device: frames of a tenth or a fifth of a second (a phone browser that
// draws 10 or 5 frames a second) must keep it together as 60 frames a second do.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "chain/GameController.h"
#include "platform/loop/Time.h"
#include "platform/objects/Transform.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/scenes/Reflection.h"
#include "support/ChainFixture.h"

namespace {
// The balls the rig level's chain starts with: the scene's own and the controller's starting ones.
int StartingBalls() {
    const Json scene = Json::parse(ChainFixture::GameAsset("scenes/RigLevel.json"));
    int balls = 0;
    for (const Json& object : scene["objects"]) {
        if (object.value("instance", "") == "Ball") ++balls;
        for (const Json& c : object.value("components", Json::array()))
            if (c.value("type", "") == "GameController") balls += c.value("_startingBallCount", 0);
    }
    return balls;
}

struct Rate {
    const char* name;
    double frame;  // seconds of real time per frame
    friend void PrintTo(const Rate& r, std::ostream* out) { *out << r.frame << " s frames"; }
};

class ChainFrameRate : public ::testing::TestWithParam<Rate> {};
}  // namespace

// The rig level held from the start over its first straight (40 units, to where the S-bend
// begins): the starting balls arrive one per frame and hang on, none is lost, and every one of
// them still hangs from its joint at the end. At 5 frames a second the holder jumps 2.4 units
// per frame at full speed; run as one frame, each jump put a new ball's joint target that much
// ahead of the holder, and the ball swung out of the front of the chain's box and was let go.
TEST_P(ChainFrameRate, TheHeldChainCrossesTheFirstStraightWhole) {
    ChainFixture chain;
    ASSERT_TRUE(chain.LoadRigLevel());
    chain.game.Hold();
    Transform& holder = chain.controller().transform();
    for (int frame = 0; frame < 600 && holder.position().z < 38.0f; ++frame) chain.game.Frames(1, GetParam().frame);
    ASSERT_GE(holder.position().z, 38.0f) << "the chain never reached the end of the straight";

    EXPECT_EQ(chain.game.events.Count("OnBallDeath"), 0);
    std::vector<std::string> loose;
    for (GameObject* ball : chain.Balls())
        if (!ball->GetComponent<ConfigurableJoint>()) loose.push_back(ball->name());
    EXPECT_EQ(loose, std::vector<std::string>{});
    EXPECT_EQ(static_cast<int>(chain.controller().activeBalls().size()), StartingBalls());
}

INSTANTIATE_TEST_SUITE_P(Rates, ChainFrameRate,
                         ::testing::Values(Rate{"Sixty", 1.0 / 60.0}, Rate{"Ten", 0.1}, Rate{"Five", 0.2}),
                         [](const ::testing::TestParamInfo<Rate>& rate) { return std::string(rate.param.name); });
