// Roots laid out along a path by an EdgeController, and their detectors against the chain.
#include <gtest/gtest.h>

#include "chain/Balls.h"
#include "platform/objects/Transform.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/scenes/SceneObjects.h"
#include "platform/spline/SplinePath.h"
#include "platform/spline/SplinePositioner.h"
#include "support/PieceFixture.h"
#include "track/EdgeController.h"
#include "track/RootEdgeController.h"

namespace {
// The template is inactive, so its detector stays idle while copies of it are activated. Roots is
// turned 30 degrees about y while the path's points run straight along z, so a check can tell
// which of the two a root faces along.
std::string RootScene(int rootSize, int rayCount = 3) {
    return R"([
      {"name": "RootPath", "components": [{"type": "SplinePath", "points": [[4, 0, 20], [4, 0, 30], [4, 0, 40]]}]},
      {"instance": "Root", "name": "RootTemplate", "active": false,
       "components": [{"type": "SplinePositioner", "spline": "RootPath"}],
       "children": [{"name": "Detector", "components": [{"type": "RootEdgeController", "playerPathFollower": "Chain",
                                                         "_rayCount": )" +
           std::to_string(rayCount) + R"(}]}]},
      {"name": "Roots", "position": [4, 0, 20], "rotation": [0, 30, 0],
       "components": [{"type": "EdgeController", "_rootSize": )" +
           std::to_string(rootSize) + R"(, "_rootOffset": [0, 1.6, 0], "_testSphere": "RootTemplate"}]}
    ])";
}
}  // namespace

TEST(EdgeLayout, FourRootsStandAtAQuarterHalfThreeQuartersAndTheEndOfTheirPath) {
    PieceFixture rig;
    ASSERT_TRUE(rig.LoadRig(RootScene(4)));
    EdgeController& edge = *rig.Find("Roots")->GetComponent<EdgeController>();
    const SplinePath& path = *rig.Find("RootPath")->GetComponent<SplinePath>();
    ASSERT_EQ(edge.roots().size(), 4u);
    // Root i stands at (i + 1) / 4 of the path, so the first is at 0.25 rather than at the start.
    // Quarters are exact in binary, which lets the percent be compared without a tolerance.
    const double fractions[] = {0.25, 0.5, 0.75, 1.0};
    for (std::size_t i = 0; i < 4; ++i) {
        GameObject& root = *edge.roots()[i];
        EXPECT_TRUE(root.activeSelf()) << "placed, then activated";
        EXPECT_EQ(root.GetComponent<SplinePositioner>()->GetPercent(), fractions[i]);
        const glm::vec3 expected = path.Evaluate(fractions[i]).position;
        EXPECT_NEAR(glm::distance(root.transform().position(), expected), 0.0f, 1e-4f) << i;
        // The dot product of two unit vectors is 1 when they point the same way. A root facing
        // along the path instead would give cos 30°, about 0.87, and fail.
        EXPECT_NEAR(glm::dot(root.transform().forward(), rig.Find("Roots")->transform().forward()), 1.0f, 1e-5f);
        EXPECT_EQ(root.transform().Find("Detector")->localPosition(), glm::vec3(0, 1.6f, 0));
    }
    EXPECT_FALSE(rig.Find("RootTemplate")->activeSelf()) << "the template itself never detects";
}

TEST(EdgeLayout, ANegativeOrZeroSizeLaysOutNothing) {
    for (int size : {0, -3}) {
        PieceFixture rig;
        ASSERT_TRUE(rig.LoadRig(RootScene(size)));
        EXPECT_TRUE(rig.Find("Roots")->GetComponent<EdgeController>()->roots().empty());
    }
}

namespace {
// The size of 0 keeps the controller from laying out roots, so the detectors under test are the
// ones placed through RootAt once Load has run its ten frames.
class RootDetector : public ::testing::Test {
protected:
    void Load(int rayCount = 3) {
        ASSERT_TRUE(rig.LoadRig(RootScene(0, rayCount)));
        rig.game.Frames(10);
    }
    // A copy of the scene's root template at `position`, off its path, activated there.
    RootEdgeController& RootAt(const glm::vec3& position) {
        GameObject& root = Instantiate(*rig.Find("RootTemplate"), position, glm::quat(1, 0, 0, 0));
        // The positioner has to go before activation, or it could put the root back on the path
        // instead of at `position`.
        DestroyImmediate(*root.GetComponent<SplinePositioner>());
        root.SetActive(true);
        return *root.GetComponentInChildren<RootEdgeController>();
    }
    glm::vec3 ChainAt() { return rig.Find("Chain")->transform().position(); }
    PieceFixture rig;
};
}  // namespace

TEST_F(RootDetector, TheChainExactlyAtTheDetectDistanceIsNotNear) {
    Load();
    // The template's detector stands 1.6 above its root and reaches 12.
    const glm::vec3 chain = ChainAt();
    // The -1.6 cancels the detector's height, leaving it level with the chain and 12 away here,
    // 11.5 away in the next line. Near therefore means strictly closer than the reach.
    RootEdgeController& atReach = RootAt(chain + glm::vec3(12, -1.6f, 0));
    RootEdgeController& within = RootAt(chain + glm::vec3(11.5f, -1.6f, 0));
    EXPECT_FALSE(atReach.playerNear());
    EXPECT_TRUE(within.playerNear()) << "the first check runs at once";
}

TEST_F(RootDetector, ABallUnderTheRaysIsReleasedFromTheChain) {
    Load();
    // The left slanted ray passes 1.4 below its origin close by the first ball's centre.
    const glm::vec3 at = rig.Balls().front()->transform().position();
    // The detector ends up 1.1 to the side of the ball and 1.6 - 0.2 = 1.4 above it, the drop
    // named above.
    RootAt(at + glm::vec3(0.5f + 0.6f, -0.2f, 0));
    rig.game.Frames(3);
    EXPECT_GE(rig.game.events.Count("OnBallDeath"), 1);
    int released = 0;
    // A released ball is still in the scene but has lost its joint, so it adds 1; a ball with a
    // joint adds 0.
    for (GameObject* ball : rig.Balls()) released += ball->GetComponent<ConfigurableJoint>() ? 0 : 1;
    EXPECT_GE(released, 1) << "released, not popped";
}

TEST_F(RootDetector, ANegativeRayCountCastsNothing) {
    Load(-2);
    const glm::vec3 at = rig.Balls().front()->transform().position();
    // The offset equals the 0.5 + 0.6 of the test above, so the ray count is what keeps the ball
    // on the chain here.
    RootAt(at + glm::vec3(1.1f, -0.2f, 0));
    rig.game.Frames(10);
    EXPECT_EQ(rig.game.events.Count("OnBallDeath"), 0);
}
