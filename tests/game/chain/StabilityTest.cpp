#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "chain/GameController.h"
#include "platform/Log.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenes/Reflection.h"
#include "platform/spline/SplineFollower.h"
#include "support/ChainFixture.h"
#include "support/RigLoop.h"

namespace {
// The rig level on a closed loop whose first straight is the S-bend, with 30 balls and no end.
std::string LoopingRig() {
    std::ifstream in(std::string(BALLCHAIN_ASSET_DIR) + "/scenes/RigLevel.json");
    std::stringstream text;
    text << in.rdbuf();
    Json scene = Json::parse(text.str());
    LoopTheRig(scene);
    for (Json& object : scene["objects"])
        if (object.value("name", "") == "Chain")
            for (Json& c : object["components"])
                if (c["type"] == "GameController") c["_startingBallCount"] = 29;
    return scene.dump();
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// Thirty balls held at full speed round a loop with an S-bend for 60 s of game time.
//
// The speed bound. A hanging ball moves with its anchor, at most the chain's top speed (12 units/s
// plus one frame's acceleration: 12.5), plus the swing of its joint springs, which carry no
// damping once the chain retunes them. A spring of stiffness k stretched by d gives a ball of mass
// m at most d * sqrt(k / m) as it swings back. The chain's box reaches 5 units behind the last
// anchor and 2.5 above the anchors (a ball beyond it is released), the z springs are at most 100
// and the y springs at most 200 per unit, the balls weigh 1: the swing stays below
// max(5 * 10, 2.5 * 14.2) = 50. So a hanging ball above 62.5 units/s means the simulation is
// making energy. A loose ball falls for at most the 2 s before it is destroyed: 19.6 more.
TEST(Stability, ThirtyBallsAtFullSpeedThroughTheSBendForAMinute) {
    ChainFixture chain;
    ASSERT_TRUE(chain.LoadScene(LoopingRig()));
    LogCapture log;
    chain.game.Frames(35);
    ASSERT_EQ(chain.controller().activeBalls().size(), 30u);

    const float bound = 12.5f + 50.0f;
    const float looseBound = bound + 2.0f * 9.81f;
    float fastest = 0.0f, fastestLoose = 0.0f, farthest = 0.0f;
    bool finite = true;
    chain.game.Hold();
    SplineFollower& follower = *chain.Find("Chain")->GetComponent<SplineFollower>();
    int laps = 0;
    double lastPercent = follower.GetPercent();
    for (int frame = 0; frame < 3000; ++frame) {
        chain.game.Frames(1, 0.02);
        if (follower.GetPercent() < lastPercent) ++laps;
        lastPercent = follower.GetPercent();
        const glm::vec3 holder = chain.Find("Chain")->transform().position();
        for (GameObject* ball : chain.Balls()) {
            const Rigidbody& body = *ball->GetComponent<Rigidbody>();
            finite = finite && Finite(body.position()) && Finite(body.velocity()) && Finite(body.angularVelocity());
            if (ball->GetComponent<ConfigurableJoint>()) {
                fastest = std::max(fastest, glm::length(body.velocity()));
                farthest = std::max(farthest, glm::distance(body.position(), holder));
            } else {
                fastestLoose = std::max(fastestLoose, glm::length(body.velocity()));
            }
        }
    }
    const int breaks = log.Count(LogLevel::Info, " Joint broken!");
    const int released = chain.game.events.Count("OnBallDeath");
    std::printf(
        "[ figures  ] laps %d, fastest hanging ball %.2f units/s (bound %.1f), fastest loose ball %.2f, farthest "
        "hanging ball %.2f units from the holder, "
        "%d joints broken, %d balls lost, %zu balls left\n",
        laps, fastest, bound, fastestLoose, farthest, breaks, released, chain.controller().activeBalls().size());
    EXPECT_TRUE(finite);
    EXPECT_LT(fastest, bound);
    EXPECT_LT(fastestLoose, looseBound);
    EXPECT_GE(laps, 1);
    // A joint breaks only when the force it carried exceeded its limit of 20000 N.
    for (const auto& line : log.Lines()) {
        const std::size_t at = line.text.find(" Joint broken!, force: ");
        if (at == std::string::npos) continue;
        EXPECT_GE(std::stof(line.text.substr(at + 23)), 20000.0f) << line.text;
    }
}
