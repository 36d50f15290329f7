/*
 * Feeds parsed scripts to the game on a hand-made clock and checks that commands take effect at
 * their times, or that a bad script is refused. The timed tests share one loop: move the clock on
 * by 0.02 s, feed the script up to it, then run a frame. Feeding after the frame would show the
 * press a step late, at 0.12 and not at 0.1.
 */
#include "platform/app/InputScript.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/AppEvents.h"
#include "support/GameHarness.h"

TEST(InputScript, HoldPressesAndReleasesThePrimaryPointerAtItsTimes) {
    GameHarness game;
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("# a comment\nhold 0.1 0.2 10 20\nkey 0.3 E\n", error)) << error;
    bool sawDown = false, sawUp = false, sawKey = false;
    double clock = 0;
    for (int i = 0; i < 20; ++i) {
        clock += 0.02;
        script.FeedUntil(clock);
        game.Frames(1);
        if (Input::GetMouseButtonDown(0)) {
            sawDown = true;
            // The fifth step reaches 5 x 0.02 = 0.1; the tolerance absorbs the rounding of the
            // repeated sum but not a whole step.
            EXPECT_NEAR(clock, 0.1, 1e-6);
            EXPECT_EQ(Input::mousePosition(), glm::vec3(10, 20, 0));
        }
        if (Input::GetMouseButtonUp(0)) {
            sawUp = true;
            EXPECT_NEAR(clock, 0.2, 1e-6);
        }
        sawKey = sawKey || Input::GetKeyDown(KeyCode::E);
    }
    // The checks above sit inside conditions, so without these flags a press that never came would
    // pass unnoticed.
    EXPECT_TRUE(sawDown && sawUp && sawKey);
    EXPECT_TRUE(script.Finished());
}

TEST(InputScript, BadLinesAreRefusedWithTheirNumber) {
    struct Case {
        std::string text;
        std::string message;
    };
    for (const Case& c :
         {Case{"hold 2 1", "line 1: 'hold' needs a start and an end time"},
          Case{"\n\njump 1", "line 3: unknown command 'jump'"}, Case{"tap x", "line 1: 'tap' needs a time"},
          Case{"tap 1 5", "line 1: a position is two numbers"},
          Case{"key 1 F13", "line 1: 'key' needs a time and a key name"},
          Case{"down 1 2 3 4", "line 1: unexpected '4'"}, Case{"hide", "line 1: 'hide' needs a time"},
          Case{"show 1 2", "line 1: unexpected '2'"}}) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(InputScript, HideAndShowAreWindowNoticesAtTheirTimes) {
    GameHarness game;
    AppEvents::Reset();
    std::vector<std::pair<double, AppEvent>> seen;
    double clock = 0;
    // The listener holds seen and clock by reference, so it must not be called once this test has
    // returned.
    AppEvents::Add([&](AppEvent e) { seen.emplace_back(clock, e); });
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("hide 0.1\nshow 0.3\n", error)) << error;
    for (int i = 0; i < 20; ++i) {
        clock += 0.02;
        script.FeedUntil(clock);
        if (clock > 0.15 && clock < 0.25) {
            EXPECT_FALSE(AppEvents::visible());
        }
        game.Frames(1);
    }
    AppEvents::Reset();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].second, AppEvent::Hidden);
    EXPECT_NEAR(seen[0].first, 0.1, 1e-6);
    EXPECT_EQ(seen[1].second, AppEvent::Shown);
    EXPECT_NEAR(seen[1].first, 0.3, 1e-6);
}
