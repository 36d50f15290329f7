// The heads-up ball counter on the rig level: eight balls on a chain, the game's own interface.
#include <gtest/gtest.h>

#include <string>

#include "chain/Balls.h"
#include "chain/GameController.h"
#include "flow/EventManager.h"
#include "platform/haptics/Vibration.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/text/TextLabel.h"
#include "support/ChainFixture.h"
#include "ui/BallCounter.h"
#include "ui/HapticManager.h"

namespace {
const std::string kRoot = "GameCanvas/InGameCanvas/Hud/BallCounter";

class BallCounterOnTheRig : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(chain.LoadRigLevel());
        chain.game.Frames(10);  // the starting balls come one per frame
        ASSERT_TRUE(BallCounter::instance);
        counter = BallCounter::instance.get();
        count = chain.Find(kRoot + "/Display/Pill/Count")->GetComponent<TextLabel>();
        change = chain.Find(kRoot + "/Display/Change")->GetComponent<TextLabel>();
        pill = &chain.Find(kRoot + "/Display/Pill")->transform();
    }
    // Pops the first `n` balls of the chain in one frame.
    void Pop(int n) {
        for (int i = 0; i < n; ++i) chain.controller().activeBalls()[0]->GetComponent<Balls>()->PopDeath();
    }
    ChainFixture chain;
    BallCounter* counter = nullptr;
    TextLabel* count = nullptr;
    TextLabel* change = nullptr;
    Transform* pill = nullptr;
};
}  // namespace

// A loss: the count drops, "−1" shows and fades, the counter shakes and comes back to its
// place, and the device vibrates once; three balls lost in one frame are one "−3" and one buzz.
TEST_F(BallCounterOnTheRig, ALossPopsShakesAndVibratesOncePerFrameOfLosses) {
    EXPECT_EQ(count->text(), "8");
    const glm::vec3 rest = pill->localPosition();
    const long buzzes = Vibration::Count();

    Pop(1);
    chain.game.Frames(3);
    EXPECT_EQ(count->text(), "7");
    EXPECT_EQ(change->text(), "\u22121");
    EXPECT_GT(change->alpha(), 0.9f);
    EXPECT_NE(pill->localPosition().x, rest.x) << "shaking";
    EXPECT_EQ(Vibration::Count() - buzzes, 1);
    chain.game.Seconds(1.0);
    EXPECT_EQ(pill->localPosition(), rest) << "back at its place";
    EXPECT_LT(change->alpha(), 0.01f) << "the pop has faded";

    Pop(3);
    chain.game.Frames(2);
    EXPECT_EQ(count->text(), "4");
    EXPECT_EQ(change->text(), "\u22123");
    EXPECT_EQ(Vibration::Count() - buzzes, 2);
    EXPECT_EQ(counter->lost(), 4);
}

// Losses in quick succession shake each time but buzz at most once per shortest gap; with
// vibration turned off in the settings nothing buzzes, and the choice is kept.
TEST_F(BallCounterOnTheRig, VibrationsAreThinnedAndFollowThePlayersChoice) {
    const long buzzes = Vibration::Count();
    Pop(1);
    chain.game.Frames(2);
    Pop(1);
    chain.game.Frames(2);
    EXPECT_EQ(Vibration::Count() - buzzes, 1) << "two losses 0.04 s apart";
    EXPECT_EQ(count->text(), "6");

    HapticManager::SetVibrationOn(false);
    chain.game.Seconds(0.5);
    Pop(1);
    chain.game.Frames(2);
    EXPECT_EQ(Vibration::Count() - buzzes, 1);
    EXPECT_EQ(change->text(), "\u22121") << "the pop shows all the same";
    EXPECT_FALSE(HapticManager::VibrationOn());
    HapticManager::SetVibrationOn(true);
    EXPECT_TRUE(HapticManager::VibrationOn());
}

// Few balls left turn the counter to its warning colour; a gate pops "+N" and the count
// climbs back out of the warning as its balls arrive.
TEST_F(BallCounterOnTheRig, FewBallsLeftWarnAndAGatePopsItsAmount) {
    const Color normal = count->color();
    Pop(4);
    chain.game.Frames(2);
    EXPECT_EQ(count->text(), "4");
    EXPECT_EQ(count->color(), normal);
    Pop(1);
    chain.game.Frames(2);
    EXPECT_EQ(count->text(), "3");
    EXPECT_NE(count->color(), normal) << "warning at three";

    chain.game.Seconds(1.0);
    EventManager::BallAugment(5);
    GameController::instance->AddMultipleBall(5);
    chain.game.Frames(1);
    EXPECT_EQ(change->text(), "+5");
    chain.game.Frames(8);
    EXPECT_EQ(count->text(), "8");
    EXPECT_EQ(count->color(), normal);
    EXPECT_EQ(counter->lost(), 5) << "balls that came are not losses";
}

// At the end zone the counter hides and keeps the run's tally; balls spent or popped there
// (score holes) are not losses. A ball whose death is announced twice (released, then below
// the track) is one loss.
TEST_F(BallCounterOnTheRig, TheEndZoneFreezesTheTallyOfTheRun) {
    GameObject& released = *chain.controller().activeBalls()[0];
    released.GetComponent<Balls>()->ReleaseJoint();
    released.GetComponent<Balls>()->PopDeath();
    Pop(1);
    chain.game.Frames(2);
    EXPECT_EQ(counter->lost(), 2);
    EXPECT_EQ(counter->kept(), -1);
    EXPECT_FLOAT_EQ(counter->KeptShare(), 6.0f / 8.0f);

    const long buzzes = Vibration::Count();
    EventManager::GameOver();
    EXPECT_FALSE(chain.Find(kRoot + "/Display")->activeSelf());
    Pop(2);
    chain.game.Frames(5);
    EXPECT_EQ(counter->kept(), 6);
    EXPECT_EQ(counter->lost(), 2);
    EXPECT_FLOAT_EQ(counter->KeptShare(), 0.75f);
    EXPECT_EQ(Vibration::Count(), buzzes);
}

// A chain that runs empty ends the level without the end zone: the counter makes way for the
// lose panel.
TEST_F(BallCounterOnTheRig, AnEmptiedChainHidesTheCounterForTheLosePanel) {
    Pop(8);
    chain.game.Frames(2);
    EXPECT_EQ(chain.game.events.Count("OnLose"), 1);
    EXPECT_FALSE(chain.Find(kRoot + "/Display")->activeSelf());
    EXPECT_EQ(counter->lost(), 8);
    EXPECT_FLOAT_EQ(counter->KeptShare(), 0.0f);
}
