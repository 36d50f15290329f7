// Tutorial hint zones entered by the chain's TutorialTrigger carrier.
#include <gtest/gtest.h>

#include "platform/loop/AppEvents.h"
#include "platform/loop/Time.h"
#include "platform/objects/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scenes/SceneObjects.h"
#include "support/PieceFixture.h"
#include "track/HintZone.h"

namespace {
struct HintCase {
    const char* zone;
    bool holdingOnEntry;
    bool frozenOnEntry;  // and frozen again once the player switches
};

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
    void TearDown() override { Time::setTimeScale(1.0f); }

    // A zone long enough to hold the chain for the whole test, laid where the chain is.
    GameObject& ZoneAroundChain(const std::string& zone) {
        GameObject& placed = rig.Place(zone, rig.Find("Chain")->transform().position());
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
        SetHold(c.holdingOnEntry);
        rig.game.Frames(2);
        GameObject& zone = ZoneAroundChain(c.zone);
        rig.game.Frames(3);
        ASSERT_TRUE(zone.GetComponent<HintZone>()->inside());
        EXPECT_EQ(Time::timeScale(), c.frozenOnEntry ? 0.0f : 1.0f);
        EXPECT_EQ(HintShown(zone), c.frozenOnEntry);

        SetHold(!c.holdingOnEntry);
        rig.game.Frames(3);
        EXPECT_EQ(Time::timeScale(), c.frozenOnEntry ? 1.0f : 0.0f);
        EXPECT_EQ(HintShown(zone), !c.frozenOnEntry);
        if (!c.frozenOnEntry) {
            const float travelled = rig.Find("Chain")->transform().position().z;
            rig.game.Frames(10);
            EXPECT_EQ(rig.Find("Chain")->transform().position().z, travelled) << "the chain stands still";
        }
        Destroy(zone);
        rig.game.Frames(1);
        Time::setTimeScale(1.0f);
    }
}

TEST_F(HintZones, AZoneThatGoesAwayDuringItsFreezeGivesTimeBack) {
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
        EXPECT_EQ(Time::timeScale(), 0.0f) << "hidden: paused whatever the zone wants";
        const float hiddenAt = rig.Find("Chain")->transform().position().z;
        rig.game.Frames(10);
        EXPECT_EQ(rig.Find("Chain")->transform().position().z, hiddenAt);

        AppEvents::Raise(AppEvent::Shown);
        rig.game.Frames(2);
        EXPECT_EQ(Time::timeScale(), c.holding ? 1.0f : 0.0f) << "shown: the zone's own wish again";
        EXPECT_EQ(HintShown(zone), !c.holding);
        Destroy(zone);
        rig.game.Frames(1);
        Time::setTimeScale(1.0f);
    }
}

TEST_F(HintZones, ABallInAZoneIsNoCarrier) {
    rig.game.Release();
    GameObject& zone = rig.Place("HoldToSpeedZone", rig.Find("Chain")->transform().position() + glm::vec3(0, 0, 30));
    PieceFixture::Teleport(*rig.Balls().front(), zone.transform().position() + glm::vec3(0, 1.5f, 0));
    rig.game.Frames(2);
    EXPECT_FALSE(zone.GetComponent<HintZone>()->inside());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(LevelStart, ALevelNeverStartsFrozen) {
    PieceFixture rig;
    Time::setTimeScale(0.0f);
    ASSERT_TRUE(rig.LoadRig());
    rig.game.Frames(1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}
