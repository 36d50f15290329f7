/*
 * Checks in which frame coroutines and delayed calls go on, and what ends them early.
 * StartCoroutine runs the body at once up to its first wait; later frames then carry it on until
 * it finishes, throws, is stopped or loses its owner. Runner logs with the frame number, so the
 * log shows when each part ran; the numbers count from the start of each test's own GameHarness.
 * The FunctionDelayer tests do the same for plain callbacks, which depend on a GameManager being
 * there.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "flow/GameManager.h"
#include "platform/Log.h"
#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"
#include "platform/scenes/SceneObjects.h"
#include "support/GameHarness.h"
#include "util/MorvUtility.h"

namespace {
class Runner : public Component {
public:
    std::vector<std::string> log;

    Routine Waits(float seconds) {
        log.push_back("begin");
        co_await WaitForSeconds(seconds);
        log.push_back("after " + std::to_string(Time::frameCount()));
    }
    Routine Inner() {
        log.push_back("inner");
        co_await NextFrame();
        log.push_back("inner done");
    }
    Routine Outer() {
        co_await Inner();
        log.push_back("outer done");
    }
    Routine Fails() {
        co_await NextFrame();
        throw std::runtime_error("routine broke");
    }
    // Has no end of its own: it runs until it is stopped or its owner goes.
    Routine EndOfFrames() {
        for (;;) {
            co_await EndOfFrame();
            log.push_back("end " + std::to_string(Time::frameCount()));
        }
    }
    void Ping() { log.push_back("ping " + std::to_string(Time::frameCount())); }
};
}  // namespace

TEST(Routines, RunAtOnceUpToTheFirstWaitAndResumeOnALaterFrame) {
    GameHarness game;
    Runner& r = GameObject::Create("R").AddComponent<Runner>();
    game.Frames(1);
    // Started after frame 1, so "begin" is logged inside this call and the rest in frame 2.
    r.StartCoroutine(r.Waits(0.0f));
    EXPECT_EQ(r.log, (std::vector<std::string>{"begin"}));
    game.Frames(1);
    EXPECT_EQ(r.log.back(), "after 2") << "a zero wait still spans a frame";
}

TEST(Routines, GameTimeWaitsStandStillWhileTheTimeScaleIsZero) {
    GameHarness game;
    Runner& r = GameObject::Create("R").AddComponent<Runner>();
    r.StartCoroutine(r.Waits(0.1f));
    Time::setTimeScale(0.0f);
    game.Seconds(5.0);
    EXPECT_EQ(r.log.size(), 1u);
    Time::setTimeScale(1.0f);
    // The five seconds at scale 0 took nothing off the wait: four frames are still less than 0.1 s
    // of game time, six are more.
    game.Frames(4);
    EXPECT_EQ(r.log.size(), 1u);
    game.Frames(2);
    EXPECT_EQ(r.log.size(), 2u);
}

TEST(Routines, NestedRoutinesRunToTheirEndBeforeTheOuterGoesOn) {
    GameHarness game;
    Runner& r = GameObject::Create("R").AddComponent<Runner>();
    r.StartCoroutine(r.Outer());
    EXPECT_EQ(r.log, (std::vector<std::string>{"inner"}));
    // One frame is enough for both: the outer routine goes on in the same frame in which the inner
    // one ends.
    game.Frames(1);
    EXPECT_EQ(r.log, (std::vector<std::string>{"inner", "inner done", "outer done"}));
}

TEST(Routines, StopByHandleWithTheOwnerOrOnDeactivation) {
    GameHarness game;
    GameObject& object = GameObject::Create("R");
    Runner& r = object.AddComponent<Runner>();
    RoutineHandle first = r.StartCoroutine(r.Waits(0.05f));
    EXPECT_TRUE(first.running());
    r.StopCoroutine(first);
    EXPECT_FALSE(first.running());

    RoutineHandle second = r.StartCoroutine(r.Waits(0.05f));
    object.SetActive(false);
    EXPECT_FALSE(second.running()) << "deactivating the owner's object ends its routines";
    // Activation does not bring a stopped routine back. The ten frames outlast both waits, yet the
    // log holds just the two "begin" entries written at the start.
    object.SetActive(true);
    game.Frames(10);
    EXPECT_EQ(r.log, (std::vector<std::string>{"begin", "begin"}));

    RoutineHandle third = r.StartCoroutine(r.Waits(0.05f));
    Destroy(object);
    // Destroy takes effect at the end of a frame, so one has to run before the handle is asked.
    game.Frames(1);
    EXPECT_FALSE(third.running());
}

TEST(Routines, AFailingRoutineIsLoggedAndTheFrameGoesOn) {
    GameHarness game;
    LogCapture log;
    Runner& r = GameObject::Create("R").AddComponent<Runner>();
    r.StartCoroutine(r.Fails());
    r.StartCoroutine(r.EndOfFrames());
    game.Frames(2);
    // The routine throws in frame 1 and is not resumed in frame 2, so there is a single error. The
    // other routine on the same component keeps running.
    EXPECT_EQ(log.Count(LogLevel::Error, "routine broke"), 1) << log.Text();
    EXPECT_EQ(r.log, (std::vector<std::string>{"end 1", "end 2"}));
}

TEST(Routines, DelayedCallsRunInGameTimeAndDieWithTheirOwner) {
    GameHarness game;
    GameObject& object = GameObject::Create("R");
    Runner& r = object.AddComponent<Runner>();
    r.Invoke(&Runner::Ping, 0.1f);
    // Four frames bring game time to less than 0.1 s; the fifth reaches it, and the call runs in
    // that frame.
    game.Frames(4);
    EXPECT_TRUE(r.log.empty());
    game.Frames(1);
    EXPECT_EQ(r.log, (std::vector<std::string>{"ping 5"})) << "due in the frame whose game time reaches 0.1 s";

    // The reference r must not be used once the object is destroyed, so the handle is what gets
    // checked.
    Ref<Runner> handle(r);
    r.Invoke(&Runner::Ping, 0.1f);
    Destroy(object);
    // Runs well past the second call's due time, when its owner is already gone.
    game.Frames(10);
    EXPECT_FALSE(handle);
}

TEST(FunctionDelayer, CallsLaterInGameTimeOnTheGameManager) {
    GameHarness game;
    GameObject::Create("GM").AddComponent<GameManager>();
    int calls = 0;
    // Even with no delay the call waits for the next frame, so the caller can finish its own work
    // first.
    MorvUtility::FunctionDelayer([&] { ++calls; }, 0.0f);
    EXPECT_EQ(calls, 0) << "never inside the call";
    game.Frames(1);
    EXPECT_EQ(calls, 1);

    MorvUtility::FunctionDelayer([&] { ++calls; }, 2.0f);
    Time::setTimeScale(0.0f);
    // More than the whole delay passes in real time, but none of it counts. Then 1.9 s of game
    // time falls short of 2.0 and 0.2 s more completes it.
    game.Seconds(5.0);
    Time::setTimeScale(1.0f);
    game.Seconds(1.9);
    EXPECT_EQ(calls, 1);
    game.Seconds(0.2);
    EXPECT_EQ(calls, 2);
}

TEST(FunctionDelayer, WithoutAGameManagerTheCallIsDropped) {
    GameHarness game;
    int calls = 0;
    // Dropped, not queued: the manager created further down does not revive it, as the final count
    // of 0 also shows.
    MorvUtility::FunctionDelayer([&] { ++calls; }, 0.0f);
    game.Frames(3);
    EXPECT_EQ(calls, 0);

    GameObject& manager = GameObject::Create("GM");
    manager.AddComponent<GameManager>();
    MorvUtility::FunctionDelayer([&] { ++calls; }, 0.5f);
    Destroy(manager);
    // Passes the 0.5 s at which the second call would have been due.
    game.Seconds(1.0);
    EXPECT_EQ(calls, 0) << "the call goes with the game manager";
}
