// What a window hands the engine, written by the recorder and read back by the script, is the
// same input in the same frames.
#include "platform/app/SessionRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/app/InputScript.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/AppEvents.h"
#include "support/GameHarness.h"

namespace {
// Every input call and frame, in order, as text.
class Tap {
public:
    Tap() {
        InputFeed::Observe([this](const InputFeed::Fed& f) {
            calls.push_back(std::to_string(f.kind) + ":" + std::to_string(f.code) + ":" + std::to_string(f.x) + "," +
                            std::to_string(f.y) + ":" + std::to_string(f.width) + "x" + std::to_string(f.height) + "@" +
                            std::to_string(f.dpi));
        });
    }
    ~Tap() {
        InputFeed::Observe(nullptr);
        AppEvents::Remove(window);
    }
    std::vector<std::string> calls;
    // What the game sees of the window: whether it can be seen.
    int window = AppEvents::Add([this](AppEvent e) {
        if (e != AppEvent::FocusGained && e != AppEvent::FocusLost)
            calls.push_back(AppEvents::visible() ? "shown" : "hidden");
    });
};

// A window's input over four uneven frames: mouse, a second button, fingers, keys, a resize,
// a lost focus, and the window minimised and shown again.
void PlayWindowSession(const std::function<void(double)>& frame) {
    InputFeed::SetScreenSize(540, 960);
    frame(0.0161234567891);
    InputFeed::PointerMove(10.5f, 20.25f);
    InputFeed::PointerDown(0, 10.5f, 20.25f);
    InputFeed::PointerDown(1, 11.0f, 21.0f);
    frame(0.0339);
    InputFeed::TouchBegan(7, 100.125f, 200.0f);
    InputFeed::TouchMoved(7, 101.0f, 202.5f);
    InputFeed::KeyDown(KeyCode::E);
    InputFeed::SetScreenSize(1080, 1920, 192.0f);
    AppEvents::Raise(AppEvent::Minimized);
    frame(1.0 / 3.0);
    AppEvents::Raise(AppEvent::FocusLost);
    AppEvents::Raise(AppEvent::Restored);
    InputFeed::TouchEnded(7, 101.0f, 202.5f, true);
    InputFeed::KeyUp(KeyCode::Space);
    InputFeed::PointerUp(1, 11.0f, 21.0f);
    InputFeed::ReleaseAll();
    frame(0.0001);
}
}  // namespace

TEST(SessionRecorder, ARecordedWindowSessionReadsBackAsTheSameInputInTheSameFrames) {
    GameHarness game;
    const auto file = game.dataDir() / "session.txt";
    std::string error;
    ASSERT_TRUE(SessionRecorder::Open(file.string(), {42, 3, 540, 960}, error)) << error;
    PlayWindowSession([](double dt) { SessionRecorder::Frame(dt); });
    SessionRecorder::Close();

    // The same session again, watched call by call, and the recording played back.
    std::vector<std::string> original, replayed;
    std::vector<double> originalFrames, replayedFrames;
    {
        Tap tap;
        PlayWindowSession([&](double dt) {
            original.insert(original.end(), tap.calls.begin(), tap.calls.end());
            original.push_back("frame");
            tap.calls.clear();
            originalFrames.push_back(dt);
        });
    }
    InputScript script;
    ASSERT_TRUE(script.Load(file.string(), error)) << error;
    EXPECT_EQ(script.seed, 42u);
    EXPECT_EQ(script.level, 3);
    Tap tap;
    for (double dt; script.FeedFrame(dt);) {
        replayed.insert(replayed.end(), tap.calls.begin(), tap.calls.end());
        replayed.push_back("frame");
        tap.calls.clear();
        replayedFrames.push_back(dt);
    }
    EXPECT_EQ(replayedFrames, originalFrames) << "frame times exactly";
    EXPECT_EQ(replayed, original);
}
