/*
 * Feeds scripted input to the game and checks when it arrives, which scripts are refused and with
 * what message. A script is parsed or loaded first and then drives input in one of two ways: by a
 * clock, where the caller advances the time and feeds what is due, or by its own frame lines,
 * which supply the frame lengths. In both cases feeding comes before the frame that is to see the
 * input.
 */
#include "platform/app/InputScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/AppEvents.h"
#include "platform/loop/Time.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

TEST(InputScript, HoldPressesAndReleasesThePrimaryPointerAtItsTimes) {
    GameHarness game;
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("# a comment\nhold 0.1 0.2 10 20\nkey 0.3 E\n", error)) << error;
    bool sawDown = false, sawUp = false, sawKey = false;
    double clock = 0;
    for (int i = 0; i < 20; ++i) {
        clock += 0.02;
        // Feeding before the frame lets an event due at 0.1 show up in the fifth step. Twenty
        // steps of 0.02 reach 0.4, past the last event at 0.3.
        script.FeedUntil(clock);
        game.Frames(1);
        if (Input::GetMouseButtonDown(0)) {
            sawDown = true;
            // Adding 0.02 repeatedly can be off by a rounding error, hence the tolerance. It is
            // still far smaller than a step, so an event one frame late would fail.
            EXPECT_NEAR(clock, 0.1, 1e-6);
            EXPECT_EQ(Input::mousePosition(), glm::vec3(10, 20, 0));
        }
        if (Input::GetMouseButtonUp(0)) {
            sawUp = true;
            EXPECT_NEAR(clock, 0.2, 1e-6);
        }
        sawKey = sawKey || Input::GetKeyDown(KeyCode::E);
    }
    // The checks inside the loop are skipped if the input never arrives; these flags make that a
    // failure.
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
          Case{"tap 1 5", "line 1: a position is two finite numbers"},
          // A number is the whole word, finite and in range, or the line is refused.
          Case{"tap 1y 8 5", "line 1: 'tap' needs a time in seconds (>= 0) (got '1y')"},
          Case{"tap 1 nan 5", "line 1: a position is two finite numbers: x y (got 'nan')"},
          Case{"tap 1 1e41 5", "line 1: a position is two finite numbers: x y (got '1e41')"},
          Case{"touch 0 1 2.5", "line 1: 'touch' needs start, end and a finger id (got '2.5')"},
          Case{"level 3x", "line 1: 'level' needs a level number (1 or more) (got '3x')"},
          Case{"key 1 F13", "line 1: 'key' needs a time and a key name"},
          Case{"down 1 2 3 4", "line 1: unexpected '4'"}, Case{"hide", "line 1: 'hide' needs a time"},
          Case{"show 1 2", "line 1: unexpected '2'"}, Case{"seed -1", "line 1: 'seed' needs a non-negative"},
          Case{"level 0", "line 1: 'level' needs a level number"}, Case{"size 100", "line 1: 'size' needs a width"},
          Case{"frame", "line 1: 'frame' needs a frame time"}, Case{"frame nan", "line 1: 'frame' needs"},
          Case{"mousedown 1 7 0 0", "line 1: 'mousedown' needs a time, a button (0 to 2)"},
          Case{"touchdown 1 2", "line 1: 'touchdown' needs a time, a finger id and a position"},
          Case{"screen 1 0 10 96", "line 1: 'screen' needs"}, Case{"move 1 inf 2", "line 1: 'move' needs"},
          Case{"frame 0.02\nhold 1 2", "line 2: a script with frame lines takes single events"}}) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// A file is judged by its size before it is read: a script past the cap (here a sparse file,
// which takes no disk) is refused at once, naming the file and the cap.
TEST(InputScript, AFilePastTheCapIsRefusedUnread) {
    TempDir dir;
    const std::filesystem::path file = dir / "huge.txt";
    std::ofstream(file) << "tap 1\n";
    // One byte over the cap is the smallest size that must be refused.
    std::filesystem::resize_file(file, InputScript::kMaxFileBytes + 1);
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.Load(file.string(), error));
    EXPECT_EQ(error, file.string() + ": " + std::to_string(InputScript::kMaxFileBytes + 1) +
                         " bytes is too long for an input script (at most " +
                         std::to_string(InputScript::kMaxFileBytes) + ")");
    // "tap 1\n" is 6 bytes long, so cutting the file back to 6 restores the original script. The
    // same InputScript object can load it after the refusal.
    std::filesystem::resize_file(file, 6);
    EXPECT_TRUE(script.Load(file.string(), error)) << error;
}

TEST(InputScript, HideAndShowAreWindowNoticesAtTheirTimes) {
    GameHarness game;
    AppEvents::Reset();
    std::vector<std::pair<double, AppEvent>> seen;
    double clock = 0;
    // The listener notes the clock at the moment of the notice, which works because the loop
    // advances the clock before feeding. It holds references to this test's locals, so it must not
    // be called after they are gone.
    AppEvents::Add([&](AppEvent e) { seen.emplace_back(clock, e); });
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("hide 0.1\nshow 0.3\n", error)) << error;
    for (int i = 0; i < 20; ++i) {
        clock += 0.02;
        script.FeedUntil(clock);
        // The margins stay clear of the notices at 0.1 and 0.3, so rounding in the clock cannot
        // decide which side a step falls on.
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

TEST(InputScript, AScriptWithFramesFeedsEachCommandBeforeTheFrameAfterIt) {
    GameHarness game;
    Time::setMaximumFrameTime(0.0f);  // each frame line is one frame call, whose input is read after it
    InputScript script;
    std::string error;
    ASSERT_TRUE(
        script.Parse("seed 9\nlevel 4\nsize 300 200\n"
                     "frame 0.5\ndown 9 10 20\nframe 0.25\nup 0 10 20\ntouchdown 0 7 1 2\nframe 0.125\n"
                     "keydown 0 e\n",
                     error))
        << error;
    EXPECT_EQ(script.seed, 9u);
    EXPECT_EQ(script.level, 4);
    EXPECT_EQ(script.width, 300);
    EXPECT_EQ(script.height, 200);
    ASSERT_TRUE(script.HasFrames());

    std::vector<double> frames;
    std::vector<std::string> seen;
    // FeedFrame hands over the events standing before the next frame line and sets dt to that
    // frame's length. It returns false when no frame is left, which ends the loop.
    for (double dt; script.FeedFrame(dt);) {
        frames.push_back(dt);
        game.Frames(1, dt);
        seen.push_back(std::string(Input::GetMouseButtonDown(0) ? "down" : "") +
                       (Input::GetMouseButtonUp(0) ? "up" : "") + (Input::touchCount() ? "touch" : ""));
    }
    // The "down 9" event is fed although the frames add up to just 0.875 s: in such a script the
    // place of a line decides, not its time.
    EXPECT_EQ(frames, (std::vector<double>{0.5, 0.25, 0.125})) << "times on event lines do not move them";
    // Nothing precedes the first frame, "down" precedes the second, and "up" and "touchdown" both
    // precede the third.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "down", "uptouch"}));
    // The keydown after the last frame line has no frame to go with, yet the script still counts
    // as finished.
    EXPECT_TRUE(script.Finished());
}
