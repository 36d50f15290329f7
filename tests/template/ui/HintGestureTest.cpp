// The hint hands of the shipped hint zones act out their gestures while the game stands still.
#include <gtest/gtest.h>

#include "platform/loop/Pause.h"
#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "support/PieceFixture.h"
#include "ui/HintGesture.h"

namespace {
struct Sample {
    double at;      // s after the hint shows
    bool handDown;  // on the mark (else lifted)
    char mark;      // the touch mark: '>' spread under the finger, '0' gone, ' ' any
};
struct GestureCase {
    const char* zone;
    Sample samples[4];
};
// With the templates' timings: 0.35 s moves, 0.9 s hold, 0.35 s pause; a round is 1.95 s.
const GestureCase kGestures[] = {
    {"HoldToSpeedZone", {{0.02, false, ' '}, {0.8, true, '>'}, {1.55, false, ' '}, {3.1, true, '>'}}},
    {"ReleaseToStopZone", {{0.02, true, ' '}, {0.6, true, ' '}, {1.4, false, '0'}, {2.1, true, ' '}}},
};

class HintHands : public ::testing::TestWithParam<GestureCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.LoadRig());
        rig.game.Frames(2);
    }
    void TearDown() override {
        Time::setTimeScale(1.0f);
        Pause::Reset();
    }
    PieceFixture rig;
};
}  // namespace

TEST_P(HintHands, ActOutTheGestureWhileTheGameIsFrozen) {
    const GestureCase& c = GetParam();
    GameObject& zone = rig.Place(c.zone, {0, -50, 0});
    Transform& hint = *zone.transform().Find("Hint");
    Transform& hand = *hint.Find("Hand");
    Transform& touch = *hint.Find("Touch");
    const float down = hand.localPosition().y;
    const float mark = touch.localScale().x;

    Time::setTimeScale(0.0f);  // as the zone does while it waits
    hint.gameObject().SetActive(true);
    double t = 0.0;
    for (const Sample& s : c.samples) {
        rig.game.Seconds(s.at - t);
        t = s.at;
        SCOPED_TRACE(t);
        if (s.handDown) {
            EXPECT_NEAR(hand.localPosition().y, down, 0.1f);
        } else {
            EXPECT_GT(hand.localPosition().y, down + 0.3f);
        }
        if (s.mark == '>') {
            EXPECT_GT(touch.localScale().x, mark * 1.05f);
        } else if (s.mark == '0') {
            EXPECT_LT(touch.localScale().x, mark * 0.1f);
        }
    }

    // A pause stands the hand still; a hidden hint stops acting.
    Pause::Set(PauseReason::Menu, true);
    const glm::vec3 held = hand.localPosition();
    rig.game.Seconds(0.3);
    EXPECT_EQ(hand.localPosition(), held);
    Pause::Set(PauseReason::Menu, false);
    hint.gameObject().SetActive(false);
    const glm::vec3 rest = hand.localPosition();
    rig.game.Seconds(0.5);
    EXPECT_EQ(hand.localPosition(), rest);
    EXPECT_FLOAT_EQ(hand.GetComponent<HintGesture>()->Period(), 1.95f);
}

INSTANTIATE_TEST_SUITE_P(Zones, HintHands, ::testing::ValuesIn(kGestures),
                         [](const auto& p) { return std::string(p.param.zone); });
