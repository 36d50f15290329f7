// A real frame longer than Time::maximumFrameTime of game time runs as several equal frames,
// drawn once; frames up to that length run as they are.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"

namespace {
struct FrameSeen {
    float deltaTime;
    bool pressed;  // the pointer went down this frame
    bool held;
};

class Watcher : public Component {
public:
    std::vector<FrameSeen> frames;
    int steps = 0;

protected:
    void Update() override {
        frames.push_back({Time::deltaTime(), Input::GetMouseButtonDown(0), Input::GetMouseButton(0)});
    }
    void FixedUpdate() override { ++steps; }
};

struct DrawCounter final : EngineModule {
    int draws = 0;
    void Render() override { ++draws; }
};

class LongFrame : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::AddModule(drawn);
        watcher = &GameObject::Create("Watcher").AddComponent<Watcher>();
        Engine::Step(0.02);  // its first frame: Start, then frames as usual
        watcher->frames.clear();
        watcher->steps = 0;
        drawn.draws = 0;
    }
    void TearDown() override {
        Engine::RemoveModule(drawn);
        Engine::Reset();
    }
    DrawCounter drawn;
    Watcher* watcher = nullptr;
};
}  // namespace

// A fifth of a second at 0.05 s a frame: four frame calls of 0.05 s; the physics steps of the
// whole frame (ten of 0.02 s) among them; one drawing; the press that came with the frame is
// seen by the first frame call only, and the pointer stays held through all of them.
TEST_F(LongFrame, RunsAsEqualFramesDrawnOnceWithItsInputInTheFirst) {
    const double before = Time::time();
    const long frameBefore = Time::frameCount();
    InputFeed::PointerDown(0, 10, 10);
    Engine::Step(0.2);

    ASSERT_EQ(watcher->frames.size(), 4u);
    for (const FrameSeen& f : watcher->frames) {
        EXPECT_FLOAT_EQ(f.deltaTime, 0.05f);
        EXPECT_TRUE(f.held);
    }
    EXPECT_TRUE(watcher->frames[0].pressed);
    EXPECT_FALSE(watcher->frames[1].pressed || watcher->frames[2].pressed || watcher->frames[3].pressed);
    EXPECT_EQ(watcher->steps, 10);
    EXPECT_EQ(drawn.draws, 1);
    EXPECT_NEAR(Time::time() - before, 0.2, 1e-6);
    EXPECT_EQ(Time::frameCount() - frameBefore, 4);
}

// How many frame calls one real frame makes, and how long each is in game time.
TEST_F(LongFrame, SplitsByGameTimeAfterTheCap) {
    struct Case {
        double real;
        float timeScale;
        float limit;
        std::size_t frames;
        float deltaTime;
    };
    const Case cases[] = {
        {1.0 / 60.0, 1.0f, 0.05f, 1, 1.0f / 60.0f},   // the usual frame is untouched
        {0.05, 1.0f, 0.05f, 1, 0.05f},                // exactly the limit: one frame
        {0.1, 1.0f, 0.05f, 2, 0.05f},                 // 10 frames a second
        {0.07, 1.0f, 0.05f, 2, 0.035f},               // equal parts, not a limit and a rest
        {1.0, 1.0f, 0.05f, 7, (1.0f / 3.0f) / 7.0f},  // a stall: capped first, then split
        {0.2, 0.5f, 0.05f, 2, 0.05f},                 // slow motion: 0.1 s of game time
        {0.2, 0.0f, 0.05f, 1, 0.0f},                  // paused: one frame call, no game time
        {0.2, 1.0f, 0.0f, 1, 0.2f},                   // splitting off
        {0.2, 1.0f, std::nanf(""), 1, 0.2f},          // a limit that is no number: off too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "real " << c.real << " s, time scale " << c.timeScale << ", limit "
                                        << c.limit);
        Time::setTimeScale(c.timeScale);
        Time::setMaximumFrameTime(c.limit);
        watcher->frames.clear();
        drawn.draws = 0;
        Engine::Step(c.real);
        ASSERT_EQ(watcher->frames.size(), c.frames);
        for (const FrameSeen& f : watcher->frames) EXPECT_FLOAT_EQ(f.deltaTime, c.deltaTime);
        EXPECT_EQ(drawn.draws, 1);
    }
}
