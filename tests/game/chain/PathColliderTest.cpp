/*
 * Checks two things that follow the chain along its path: the width of its trigger box on widened
 * track, and the bend followers ahead of and behind it. The first test places the chain by percent
 * on a small scene of its own, while the second drives the rig level by holding and releasing.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePositioner.h"
#include "support/ChainFixture.h"

namespace {
// Two stretches are widened, 0.2 to 0.4 by size 1.5 and 0.6 to 0.7 by size 3. The differing sizes
// let the test tell which key's size is used.
const char* kWidenedTrack = R"({"objects": [
  {"name": "Track", "components": [
    {"type": "SplinePath", "points": [[0, 0, 0], [0, 0, 100]]},
    {"type": "SplineMesh", "spline": "Track", "sizeModifier": [
      {"outerStart": 0.2, "outerEnd": 0.4, "size": 1.5}, {"outerStart": 0.6, "outerEnd": 0.7, "size": 3}]}]},
  {"name": "Chain", "components": [
    {"type": "SplineFollower", "spline": "Track"},
    {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 4]},
    {"type": "DynamicCollider", "_boxCollider": "Chain", "_splineMesh": "Track", "_splineFollower": "Chain",
     "_colliderExpandMultiplier": 2}]}
]})";
}  // namespace

TEST(PathCollider, TheBoxWidensByTheFirstKeysSizeWhereverAKeyHoldsTheChain) {
    ChainFixture chain;
    ASSERT_TRUE(chain.LoadScene(kWidenedTrack));
    GameObject& holder = *chain.Find("Chain");
    SplineFollower& follower = *holder.GetComponent<SplineFollower>();
    BoxCollider& box = *holder.GetComponent<BoxCollider>();
    struct Place {
        double p;
        glm::vec3 size;
    };
    // Inside a key the width is 1 + 1.5 x 2 = 4, even at 0.65, where the key's own size of 3 would
    // give 7. The ends 0.2 and 0.4 count as inside. Wide and narrow places alternate, so a width
    // added to the last one instead of to the original would show.
    for (const Place& at : {Place{0.3, {4, 1, 4}}, Place{0.65, {4, 1, 4}}, Place{0.5, {1, 1, 4}}, Place{0.4, {4, 1, 4}},
                            Place{0.1, {1, 1, 4}}, Place{0.2, {4, 1, 4}}}) {
        follower.SetPercent(at.p);
        chain.game.Frames(1);
        EXPECT_EQ(box.size(), at.size) << "at " << at.p;
    }
}

TEST(PathCollider, BendFollowersKeepTheirOffsetFromTheChainAlsoWhenItStops) {
    ChainFixture chain;
    ASSERT_TRUE(chain.LoadRigLevel());
    SplineFollower& follower = *chain.Find("Chain")->GetComponent<SplineFollower>();
    SplinePositioner& ahead = *chain.Find("BendFollowerB")->GetComponent<SplinePositioner>();
    SplinePositioner& behind = *chain.Find("BendFollowerA")->GetComponent<SplinePositioner>();
    chain.game.Hold();
    chain.game.Seconds(1);
    chain.game.Release();
    chain.game.Seconds(2);
    // Components update in no fixed order: a follower may read the chain's place of the last frame.
    const double oneFrame = 12.0 * 0.02 / 193.0;
    for (int i = 0; i < 2; ++i) {
        chain.game.Frames(1);
        EXPECT_NEAR(ahead.GetPercent(), follower.GetPercent() + 0.03, oneFrame);
        EXPECT_NEAR(behind.GetPercent(), follower.GetPercent() - 0.03, oneFrame);
    }
}
