// Tutorial hint zones entered by the chain's TutorialTrigger carrier.
#include <gtest/gtest.h>

#include "platform/input/internal/InputFeed.h"
#include "platform/loop/AppEvents.h"
#include "platform/loop/Pause.h"
#include "platform/loop/Time.h"
#include "platform/objects/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scenes/SceneObjects.h"
#include "support/ChainFixture.h"
#include "support/PieceFixture.h"
#include "track/HintZone.h"

namespace {
struct HintCase {
    const char* zone;
    bool holdingOnEntry;
    // Whether time stops on entry. Switching the hold must always turn this round, so one flag
    // describes both halves of the test.
    bool frozenOnEntry;  // and frozen again once the player switches
};

// Both zones with both states of the hold. HoldToSpeedZone freezes while the player is released,
// ReleaseToStopZone while the player holds.
const HintCase kHints[] = {
    {"HoldToSpeedZone", true, false},
    {"HoldToSpeedZone", false, true},
    {"ReleaseToStopZone", true, true},
    {"ReleaseToStopZone", false, false},
};

class HintZones : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.LoadRig());
        rig.game.Frames(10);
    }
    // The time scale belongs to the process and not to the rig, so a test that ends or fails while
    // frozen must not leave it at 0.
    void TearDown() override { Time::setTimeScale(1.0f); }

    // A zone long enough to hold the chain for the whole test, laid where the chain is.
    GameObject& ZoneAroundChain(const std::string& zone) {
        GameObject& placed = rig.Place(zone, rig.Find("Chain")->transform().position());
        // Stretched to 40 along z, the axis on which these tests measure the chain's travel, so
        // the chain does not run out of it midway.
        placed.GetComponent<BoxCollider>()->setSize({6, 6, 40});
        return placed;
    }
    void SetHold(bool hold) {
        if (hold)
            rig.game.Hold();
        else
            rig.game.Release();
    }
    static bool HintShown(GameObject& zone) { return zone.transform().Find("Hint")->gameObject().activeSelf(); }

    PieceFixture rig;
};
}  // namespace

TEST_F(HintZones, TheGameStandsStillWithTheHintUntilThePlayerDoesWhatTheZoneAsks) {
    for (const HintCase& c : kHints) {
        SCOPED_TRACE(std::string(c.zone) + (c.holdingOnEntry ? ", holding" : ", released"));
        // The hold is set and given two frames before the zone exists, so the zone meets it as the
        // state on entry and not as a change made inside.
        SetHold(c.holdingOnEntry);
        rig.game.Frames(2);
        GameObject& zone = ZoneAroundChain(c.zone);
        rig.game.Frames(3);
        ASSERT_TRUE(zone.GetComponent<HintZone>()->inside());
        EXPECT_EQ(Time::timeScale(), c.frozenOnEntry ? 0.0f : 1.0f);
        EXPECT_EQ(HintShown(zone), c.frozenOnEntry);

        // From here the expected values swap: a case that froze on entry must now run with its
        // hint hidden, and one that ran must freeze with it shown.
        SetHold(!c.holdingOnEntry);
        rig.game.Frames(3);
        EXPECT_EQ(Time::timeScale(), c.frozenOnEntry ? 1.0f : 0.0f);
        EXPECT_EQ(HintShown(zone), !c.frozenOnEntry);
        // Only the cases frozen at this point can show that the chain really stands still. Exact
        // equality is meant: not even a small step is allowed.
        if (!c.frozenOnEntry) {
            const float travelled = rig.Find("Chain")->transform().position().z;
            rig.game.Frames(10);
            EXPECT_EQ(rig.Find("Chain")->transform().position().z, travelled) << "the chain stands still";
        }
        // The zone goes before the next case lays its own at the chain's position; otherwise two
        // zones could both act on the time scale.
        Destroy(zone);
        rig.game.Frames(1);
        Time::setTimeScale(1.0f);
    }
}

TEST_F(HintZones, AZoneThatGoesAwayDuringItsFreezeGivesTimeBack) {
    // Released inside a hold-to-speed zone is the frozen case, which the ASSERT below confirms
    // before the zone is removed.
    rig.game.Release();
    GameObject& zone = ZoneAroundChain("HoldToSpeedZone");
    rig.game.Frames(3);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    Destroy(zone);
    rig.game.Frames(1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(HintZones, AHiddenGameStaysPausedInsideAZoneAndTheZoneFreezesAgainWhenShown) {
    struct Case {
        bool holding;  // in a hold-to-speed zone: holding runs the game, releasing freezes it
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.holding ? "holding" : "released");
        SetHold(c.holding);
        GameObject& zone = ZoneAroundChain("HoldToSpeedZone");
        rig.game.Frames(3);
        ASSERT_TRUE(zone.GetComponent<HintZone>()->inside());

        AppEvents::Raise(AppEvent::Hidden);
        rig.game.Frames(3);
        // Pause::TimeScale is read here and not Time::timeScale: while hidden it must be 0 even in
        // the holding case, where the zone itself lets time run.
        EXPECT_EQ(Pause::TimeScale(), 0.0f) << "hidden: paused whatever the zone wants";
        const float hiddenAt = rig.Find("Chain")->transform().position().z;
        rig.game.Frames(10);
        EXPECT_EQ(rig.Find("Chain")->transform().position().z, hiddenAt);

        // The social service's show callback must not run a frozen game even for a frame.
        const double shownAt = Time::time();
        AppEvents::Raise(AppEvent::Shown);
        rig.game.Frames(2);
        EXPECT_EQ(Pause::TimeScale(), c.holding ? 1.0f : 0.0f) << "shown: the zone's own wish again";
        EXPECT_EQ(Time::time() > shownAt, c.holding);
        EXPECT_EQ(HintShown(zone), !c.holding);
        Destroy(zone);
        rig.game.Frames(1);
        Time::setTimeScale(1.0f);
    }
}

TEST_F(HintZones, ABallInAZoneIsNoCarrier) {
    rig.game.Release();
    // Placed 30 units along z from the chain, so that only the ball moved there can be inside.
    GameObject& zone = rig.Place("HoldToSpeedZone", rig.Find("Chain")->transform().position() + glm::vec3(0, 0, 30));
    PieceFixture::Teleport(*rig.Balls().front(), zone.transform().position() + glm::vec3(0, 1.5f, 0));
    rig.game.Frames(2);
    EXPECT_FALSE(zone.GetComponent<HintZone>()->inside());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(LevelStart, ALevelNeverStartsFrozen) {
    PieceFixture rig;
    // Stands for a scale left at 0 by an earlier level; loading must bring it back to 1.
    Time::setTimeScale(0.0f);
    ASSERT_TRUE(rig.LoadRig());
    rig.game.Frames(1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The zone asks what a hold is where the chain does: a press held on the settings gear is the
// button's, so level 1's "HOLD TO GO!" zone waits as the chain does, and Space passes it.
TEST(LevelOneHint, HoldingTheSettingsGearDoesNotPassTheHoldToGoZone) {
    ChainFixture level;
    ASSERT_TRUE(level.LoadLevel("scenes/Level01.json"));
    HintZone* zone = level.Find("HoldHint1")->GetComponent<HintZone>();
    ASSERT_NE(zone, nullptr);
    // The y coordinate counts upwards from the bottom edge: 912 of 960 is 48 below the top.
    level.game.Hold(46, 912);  // the gear, top left of the 540 x 960 screen
    // Twelve seconds of frames are run, but the game clock must have stopped before 6, so the
    // chain arrived and was frozen with time to spare.
    level.game.Seconds(12.0);
    ASSERT_TRUE(zone->inside()) << "the chain came to the zone at its slowest";
    const double frozenAt = Time::time();
    EXPECT_LT(frozenAt, 6.0);
    level.game.Seconds(3.0);
    EXPECT_EQ(Time::time(), frozenAt) << "the zone holds the game while the gear is pressed";

    // The press on the gear is still down, so it is the key alone that gets the zone to let go.
    InputFeed::KeyDown(KeyCode::Space);
    level.game.Seconds(3.0);
    EXPECT_GT(Time::time(), frozenAt + 2.0) << "Space is a hold: the game runs on";
    InputFeed::KeyUp(KeyCode::Space);
    // Both inputs are let go and a frame is run to take them in before the shared time scale is
    // put back to 1.
    level.game.Release(46, 912);
    level.game.Frames(1);
    Time::setTimeScale(1.0f);
}
