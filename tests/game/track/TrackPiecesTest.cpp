// Obstacles and gates in the rig level, driven by real contacts.
#include <gtest/gtest.h>

#include "chain/Balls.h"
#include "chain/GameController.h"
#include "platform/motion/PeriodicMotion.h"
#include "platform/objects/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEffect.h"
#include "support/PieceFixture.h"
#include "track/BallAugmenter.h"
#include "track/CrashObstacle.h"

namespace {
// SetUp reads startingBalls, so a derived fixture must change it in its constructor, which gtest
// runs before SetUp. The chain ends up with one ball more than this number: 4 gives the five that
// FiveBallChain's test asserts.
class TrackPieces : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.LoadRig("[]", startingBalls));
        rig.game.Frames(startingBalls + 3);
        chain = rig.Find("Chain");
    }
    glm::vec3 ChainAt() const { return chain->transform().position(); }

    int startingBalls = 7;
    PieceFixture rig;
    GameObject* chain = nullptr;
};

class FiveBallChain : public TrackPieces {
protected:
    FiveBallChain() { startingBalls = 4; }
};
}  // namespace

TEST_F(TrackPieces, TwoBallsEnteringACrashObstacleInOneStepPopOnlyTheFirst) {
    // Up inside the chain's box, clear of the hanging balls, so only the two sent there touch it.
    GameObject& crate = rig.Place("CrashObstacle", ChainAt() + glm::vec3(0, 2, 0.8f));
    // The handle tests false once the crate is destroyed, which the plain reference cannot tell.
    // Check it before using `crate` after any long wait.
    Ref<GameObject> handle(crate);
    rig.game.Frames(1);
    // A zero here shows that placing the crate popped nothing, so the later count belongs to the
    // two teleported balls.
    ASSERT_EQ(rig.game.events.Count("OnBallDeath"), 0);

    const auto balls = rig.Balls();
    const glm::vec3 inside = crate.transform().position() + glm::vec3(0, 0.55f, 0);
    // Both balls are moved before the next frame runs, 0.3 to either side of the same point, so
    // the crate meets them in the same step.
    PieceFixture::Teleport(*balls[0], inside + glm::vec3(-0.3f, 0, 0));
    PieceFixture::Teleport(*balls[1], inside + glm::vec3(0.3f, 0, 0));
    rig.game.Frames(1);
    EXPECT_EQ(rig.game.events.Count("OnBallDeath"), 1);
    EXPECT_TRUE(crate.GetComponent<CrashObstacle>()->killed());
    EXPECT_FALSE(crate.GetComponent<Rigidbody>()->isKinematic()) << "knocked loose";
    rig.game.Frames(5);
    EXPECT_EQ(rig.game.events.Count("OnBallDeath"), 1) << "the second ball passes";

    // 3 s of waiting (the template's), then a 1 s shrink with overshoot; gone when it completes.
    rig.game.Seconds(3.5);
    // The five frames and 3.5 s land inside the shrink, which runs from 3 s to 4 s after the hit.
    // The further 0.6 s below goes past its end.
    ASSERT_TRUE(handle);
    EXPECT_LT(crate.transform().localScale().x, 0.9f);
    rig.game.Seconds(0.6);
    EXPECT_FALSE(handle);
}

TEST_F(TrackPieces, AStandardObstaclePopsEveryBallThatEntersIt) {
    GameObject& post = rig.Place("StandardObstacle", ChainAt() + glm::vec3(0, 2, 0.8f));
    rig.game.Frames(1);
    // This list is taken before any ball pops, so index i keeps naming the same ball while the
    // chain gets shorter.
    const auto balls = rig.Balls();
    for (int i = 0; i < 3; ++i) {
        PieceFixture::Teleport(*balls[static_cast<std::size_t>(i)],
                               post.transform().position() + glm::vec3(0, 0.6f, 0));
        // Running frames between the teleports makes each ball enter separately, after the
        // obstacle has already popped the one before. That is where it differs from the crash
        // obstacle, which lets later balls pass.
        rig.game.Frames(2);
    }
    EXPECT_EQ(rig.game.events.Count("OnBallDeath"), 3);
}

TEST_F(FiveBallChain, AGatePassedByAChainOfFiveAddsItsBallsOnce) {
    ASSERT_EQ(rig.controller().activeBalls().size(), 5u);
    GameObject& gate = rig.Place("Gate", ChainAt() + glm::vec3(0, 0, 10));
    EXPECT_EQ(gate.transform().Find("Label")->gameObject().GetComponent<TextLabel>()->text(), "+3");
    rig.game.Hold();
    // The loop stops after 300 frames even if the gate is never reached; the assertion after it
    // then reports that case.
    for (int i = 0; i < 300 && !gate.GetComponent<BallAugmenter>()->used(); ++i) rig.game.Frames(1);
    ASSERT_TRUE(gate.GetComponent<BallAugmenter>()->used());
    EXPECT_TRUE(gate.transform().Find("Sparkle")->gameObject().GetComponent<ParticleEffect>()->isPlaying());
    rig.game.Seconds(2);  // every ball of the chain has gone through
    EXPECT_EQ(rig.game.events.Count("OnBallAugment"), 1);
    EXPECT_EQ(rig.game.events.Count("OnBallAugment:3"), 1);
    // The gate turns 5 balls into 5 + 3 = 8. Deaths are added back so that a ball lost on the way
    // does not upset the sum.
    EXPECT_EQ(rig.controller().activeBalls().size() + rig.game.events.Count("OnBallDeath"), 8u);
}

TEST_F(TrackPieces, AGateReachedByALooseBallOfAnEmptyChainAnnouncesButAddsNothing) {
    GameObject& gate = rig.Place("Gate", ChainAt() + glm::vec3(0, 0, 10));
    auto balls = rig.Balls();
    // Ball 0 is spared here and released below. It then exists without belonging to the chain, so
    // it can still touch the gate while activeBalls() is empty.
    for (std::size_t i = 1; i < balls.size(); ++i) balls[i]->GetComponent<Balls>()->PopDeath();
    rig.game.Frames(1);
    balls[0]->GetComponent<Balls>()->ReleaseJoint();
    ASSERT_TRUE(rig.controller().activeBalls().empty());
    PieceFixture::Teleport(*balls[0], gate.transform().position() + glm::vec3(0, 1.2f, 0));
    rig.game.Frames(5);
    EXPECT_TRUE(gate.GetComponent<BallAugmenter>()->used());
    EXPECT_EQ(rig.game.events.Count("OnBallAugment:3"), 1);
    EXPECT_EQ(rig.Balls().size(), 1u) << "nothing to copy: no ball is added";
}

TEST_F(TrackPieces, AMovingCrateIsLeftToPhysicsOnceKnockedFree) {
    // Off to the side of the track, sliding across its own x; nothing touches it but the ball sent there.
    ASSERT_TRUE(rig.LoadRig(R"([{"instance": "CrashObstacle", "name": "Crate", "position": [30, 0, 0],
        "components": [{"type": "PeriodicMotion", "mode": "Slide", "axis": [1, 0, 0], "amplitude": 1, "period": 2}]}])",
                            startingBalls));
    rig.game.Frames(startingBalls + 3);
    GameObject& crate = *rig.Find("Crate");
    const auto& motion = *crate.GetComponent<PeriodicMotion>();
    rig.game.Seconds(0.3);
    ASSERT_TRUE(motion.driving());
    // The crate must be away from its rest position, or an unchanged displacement later would
    // prove little.
    ASSERT_GT(std::abs(motion.displacement()), 0.1f) << "it slides";

    PieceFixture::Teleport(*rig.Balls()[0], crate.transform().position() + glm::vec3(0, 0.55f, 0));
    rig.game.Frames(2);
    ASSERT_TRUE(crate.GetComponent<CrashObstacle>()->killed());
    // Read once the crate is knocked free. The later comparison is exact because the value must
    // stay frozen, not just close.
    const float knockedAt = motion.displacement();
    rig.game.Seconds(0.5);
    EXPECT_FALSE(motion.driving());
    EXPECT_EQ(motion.displacement(), knockedAt) << "the slide no longer drives it";
    EXPECT_LT(crate.transform().position().y, -0.5f) << "it falls as a loose body";
}
