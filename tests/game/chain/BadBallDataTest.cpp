/*
 * Checks that a scene fails to load when its ball template lacks a part the ball component depends
 * on. Each table row gives a broken component list and the message expected for it; the test
 * writes it out as a template, instances that from a scene and searches the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Log.h"
#include "support/ChainFixture.h"

namespace {
struct BadBall {
    const char* what;
    const char* components;
    const char* message;
};

const BadBall kBadBalls[] = {
    {"no joint", R"([{"type": "Rigidbody"}, {"type": "Balls", "_ballMaterials": [{"asset": "BallRed"}]}])",
     "object 'Ball', component 'Balls': a ball needs a ConfigurableJoint on its own object"},
    {"no materials", R"([{"type": "Rigidbody"}, {"type": "ConfigurableJoint"}, {"type": "Balls"}])",
     "object 'Ball', component 'Balls': a ball needs at least one material in '_ballMaterials'"},
};
}  // namespace

TEST(BadBallData, ABallTemplateWithoutJointOrMaterialsIsRefusedNamingTheObject) {
    for (const BadBall& bad : kBadBalls) {
        SCOPED_TRACE(bad.what);
        ChainFixture chain;
        // The scene refers to the template by its file name, BrokenBall, while the error names the
        // object inside it, Ball.
        chain.game.WriteAsset("templates/BrokenBall.json",
                              std::string(R"({"name": "Ball", "components": )") + bad.components + "}");
        LogCapture log;
        EXPECT_FALSE(chain.LoadScene(R"({"objects": [{"instance": "BrokenBall"}]})"));
        EXPECT_TRUE(log.Contains("templates/BrokenBall.json")) << log.Text();
        EXPECT_TRUE(log.Contains(bad.message)) << log.Text();
    }
}
