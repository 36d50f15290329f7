/*
 * Starts tweens on transforms, images and materials, steps the engine by known amounts and
 * compares the values with the easing formula. A tween writes its start value in its first frame
 * and moves from the second, so n frames of 0.1 s bring it to (n - 1) x 0.1 s; many frame counts
 * below follow from this. Other tests cover how tweens end: by completing, by being killed, or
 * through the loss of their target or link. The last one calls Advance directly to count memory
 * allocations without the rest of a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Pause.h"
#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"
#include "platform/render/Material.h"
#include "platform/scenes/SceneObjects.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "template/flow/CountingAllocator.h"

namespace {
// A fresh engine stepped in frames of 0.1 s of real time (tweens advance in the frame's tween step),
// each one frame call.
class Tweens : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    // Runs n whole engine frames of dt seconds each, so anything else that happens in a frame,
    // such as destruction, takes place too.
    static void Frames(int n, double dt = 0.1) {
        Time::setMaximumFrameTime(0.0f);  // a test may have reset the engine since
        for (int i = 0; i < n; ++i) Engine::Step(dt);
    }
    static Transform& NewTransform(const char* name = "Target") { return GameObject::Create(name).transform(); }
};

// One row per kind of tween: how to start it from 0 towards 10 (alpha: 0 towards 1) and read it.
struct KindCase {
    const char* name;
    // Both functions take the object and the material, so that kinds with different targets fit
    // one table; each lambda ignores what it does not need.
    std::function<Tween(GameObject&, Material&)> start;
    std::function<float(GameObject&, Material&)> read;
    float end;
};
}  // namespace

TEST_F(Tweens, EveryKindRunsFromItsValueAtTheStartToItsEndInGameTime) {
    const KindCase kinds[] = {
        {"world x", [](GameObject& o, Material&) { return Tween::MoveX(o.transform(), 10, 1); },
         [](GameObject& o, Material&) { return o.transform().position().x; }, 10},
        {"world y", [](GameObject& o, Material&) { return Tween::MoveY(o.transform(), 10, 1); },
         [](GameObject& o, Material&) { return o.transform().position().y; }, 10},
        {"local position",
         [](GameObject& o, Material&) { return Tween::MoveLocal(o.transform(), glm::vec3(0, 0, 10), 1); },
         [](GameObject& o, Material&) { return o.transform().localPosition().z; }, 10},
        {"uniform scale", [](GameObject& o, Material&) { return Tween::Scale(o.transform(), 10.0f, 1); },
         [](GameObject& o, Material&) { return o.transform().localScale().z; }, 10},
        {"material colour", [](GameObject&, Material& m) { return Tween::MaterialColor(m, Color(1, 0, 0, 1), 1); },
         [](GameObject&, Material& m) { return m.color().r; }, 1},
        {"fade", [](GameObject& o, Material&) { return Tween::Fade(*o.GetComponent<Image>(), 1, 1); },
         [](GameObject& o, Material&) { return o.GetComponent<Image>()->alpha(); }, 1},
    };
    for (const KindCase& k : kinds) {
        SCOPED_TRACE(k.name);
        // A clean engine per row makes ActiveCount speak of this row's tween alone.
        Engine::Reset();
        GameObject& o = GameObject::Create("Target");
        // The table assumes a start at zero, so scale, alpha and red are all set to it first.
        o.transform().setLocalScale(glm::vec3(0.0f));
        o.AddComponent<Image>().setAlpha(0.0f);
        Material material;
        material.setColor(Color(0, 0, 0, 1));

        int completions = 0;
        // Linear easing makes the value proportional to time, so the halfway check works for each
        // kind.
        k.start(o, material).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        Frames(1);
        EXPECT_FLOAT_EQ(k.read(o, material), 0.0f) << "the first frame writes the start value";
        // Six frames in total are 0.5 s of movement, half of the one-second tween.
        Frames(5);
        EXPECT_NEAR(k.read(o, material), k.end * 0.5f, 1e-4f);
        Time::setTimeScale(0.0f);
        Frames(20);
        EXPECT_NEAR(k.read(o, material), k.end * 0.5f, 1e-4f) << "time scale 0 holds every tween";
        EXPECT_EQ(Tween::ActiveCount(), 1);
        Time::setTimeScale(1.0f);
        // The frozen frames added nothing, so these four reach 0.9 s and the next one completes
        // the tween at 1.0 s.
        Frames(4);
        EXPECT_EQ(completions, 0);
        Frames(1);
        EXPECT_FLOAT_EQ(k.read(o, material), k.end);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(Tween::ActiveCount(), 0);
        Frames(3);
        EXPECT_EQ(completions, 1) << "completes once";
    }
}

TEST_F(Tweens, MovesChangeOnlyTheirOwnAxisInWorldSpace) {
    Transform& parent = NewTransform("Parent");
    parent.setPosition({100, 0, 0});
    Transform& t = NewTransform();
    t.SetParent(&parent);
    t.setPosition({100, 5, 7});
    // Two tweens share one transform. If either wrote back a whole position remembered from its
    // start, it would undo the other's axis.
    Tween::MoveX(t, 110, 1).SetEase(Ease::Linear);
    Tween::MoveY(t, 15, 1).SetEase(Ease::Linear);
    // After 0.5 s x is halfway from 100 to 110 and y halfway from 5 to 15. The parent stands at
    // 100, so local x is 5.
    Frames(6);
    EXPECT_NEAR(t.position().x, 105.0f, 1e-3f);
    EXPECT_NEAR(t.position().y, 10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(t.position().z, 7.0f);
    EXPECT_NEAR(t.localPosition().x, 5.0f, 1e-3f) << "world x, through the parent";
}

TEST_F(Tweens, TheEaseShapesTheWayAndTheDefaultIsOutQuad) {
    struct Case {
        Ease ease;
        bool set;
        float atHalf;
    };
    // The first row sets no ease and must still give the OutQuad value, 0.75 x 100. The others are
    // 0.25 x 100 and 0.96875 x 100.
    const Case cases[] = {{Ease::OutQuad, false, 75.0f}, {Ease::InQuad, true, 25.0f}, {Ease::OutExpo, true, 96.875f}};
    for (const Case& c : cases) {
        Transform& t = NewTransform();
        Tween tween = Tween::MoveX(t, 100, 1);
        if (c.set) tween.SetEase(c.ease);
        Frames(6);
        EXPECT_NEAR(t.position().x, c.atHalf, 1e-3f) << static_cast<int>(c.ease);
    }
}

TEST_F(Tweens, ScaleWithOutBackOvershootsAndSettlesOnTheEnd) {
    Transform& t = NewTransform();
    float lowest = 1.0f;
    Tween::Scale(t, 0.0f, 1).SetEase(Ease::OutBack);
    for (int i = 0; i < 12; ++i) {
        // Half-size frames sample the overshoot more closely. Out-back peaks near 1.1, and from 1
        // towards 0 that is a scale of about -0.1.
        Frames(1, 0.05);
        lowest = std::min(lowest, t.localScale().x);
    }
    EXPECT_LT(lowest, -0.05f) << "the way out passes the end value";
    Frames(20, 0.05);
    EXPECT_EQ(t.localScale(), glm::vec3(0.0f));
}

TEST_F(Tweens, FromFormJumpsAtOnceAndRunsBackToWhereTheTargetWas) {
    Transform& panel = NewTransform("Panel");
    panel.setPosition({50, 20, 0});
    // From swaps the ends: the value given, 450, becomes the start, and the position before the
    // call, 50, becomes the end.
    Tween::MoveX(panel, panel.position().x + 400, 1).From().SetEase(Ease::OutExpo);
    EXPECT_FLOAT_EQ(panel.position().x, 450.0f) << "the jump happens in the call";
    Frames(6);
    // Halfway through, out-expo has covered 0.96875 of the way, so 12.5 of the 400 units are left
    // and x is 62.5.
    EXPECT_NEAR(panel.position().x, 50.0f + 400.0f * (1.0f - 0.96875f), 1e-3f);
    Frames(5);
    EXPECT_FLOAT_EQ(panel.position().x, 50.0f);
    EXPECT_FLOAT_EQ(panel.position().y, 20.0f);
}

TEST_F(Tweens, DelayedTweenReadsItsStartWhenItBeginsAndCountsAsTweening) {
    Image& image = GameObject::Create("Button").AddComponent<Image>();
    Tween::Fade(image, 0, 0);                                    // transparent at once
    // Made before the first fade has landed, so it must not read its start alpha yet. It reads it
    // when the delay is over and then begins from 0.
    Tween::Fade(image, 1, 1).SetDelay(1).SetEase(Ease::Linear);  // then in again after 1 s
    Frames(1);
    EXPECT_FLOAT_EQ(image.alpha(), 0.0f) << "a 0-second tween lands in the frame it was made";
    EXPECT_TRUE(Tween::IsTweening(image)) << "a tween in its delay is live";
    // Eleven frames are 1.0 s after the first, exactly the length of the delay, so the fade stands
    // at its very start.
    Frames(10);
    EXPECT_NEAR(image.alpha(), 0.0f, 1e-5f) << "still waiting out its delay";
    Frames(5);
    EXPECT_NEAR(image.alpha(), 0.5f, 1e-4f);
    Frames(5);
    EXPECT_FLOAT_EQ(image.alpha(), 1.0f);
    EXPECT_FALSE(Tween::IsTweening(image));
}

TEST_F(Tweens, KillFindsOnlyTweensOfExactlyThatTargetAndDoesNotComplete) {
    // The object, its transform and its image are three separate targets, although they belong
    // together.
    GameObject& labelObject = GameObject::Create("Label");
    Image& label = labelObject.AddComponent<Image>();
    Transform& slide = labelObject.transform();
    std::vector<std::string> done;
    Tween::MoveY(slide, 200, 1).SetEase(Ease::Linear).OnComplete([&] { done.push_back("slide"); });
    Tween::Fade(label, 0, 1).SetEase(Ease::Linear).OnComplete([&] { done.push_back("fade"); });
    // After six frames only 0.5 s have passed, so this one is still in its delay when the kill
    // comes.
    Tween::Fade(label, 0, 0.3f).SetDelay(1.21f).OnComplete([&] { done.push_back("fade out"); });
    Frames(6);
    EXPECT_TRUE(Tween::IsTweening(label));
    EXPECT_TRUE(Tween::IsTweening(slide));
    EXPECT_FALSE(Tween::IsTweening(labelObject)) << "the object is not the target of either";

    EXPECT_EQ(Tween::Kill(label), 2) << "both fades, the delayed one too";
    EXPECT_NEAR(label.alpha(), 0.5f, 1e-4f) << "killed without completing: the value stays";
    EXPECT_FALSE(Tween::IsTweening(label));
    EXPECT_TRUE(Tween::IsTweening(slide)) << "the slide targets the transform and runs on";
    // Long enough for the slide to finish and for both fades to have ended as well, had they
    // survived the kill.
    Frames(20);
    EXPECT_EQ(done, std::vector<std::string>{"slide"});
    EXPECT_NEAR(label.alpha(), 0.5f, 1e-4f);
}

TEST_F(Tweens, KillWithCompleteLandsOnTheEndAndRunsTheCallback) {
    Transform& t = NewTransform();
    int completions = 0;
    Tween tween = Tween::Scale(t, 3.0f, 1).OnComplete([&] { ++completions; });
    Frames(2);
    // With true the tween jumps to its end value and runs its callback inside this call, without
    // waiting for a frame.
    tween.Kill(true);
    EXPECT_EQ(t.localScale(), glm::vec3(3.0f));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    // The handle outlives its tween. A second kill must not run the callback again, and the
    // setters must not bring the tween back.
    tween.Kill(true);
    tween.SetDelay(5).SetEase(Ease::InQuad);  // calls on an ended tween do nothing
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, DestroyedTargetOrLinkEndsTheTweenSilently) {
    LogCapture log;
    GameObject& doomed = GameObject::Create("Obstacle");
    GameObject& owner = GameObject::Create("Owner");
    Transform& other = NewTransform("Other");
    int completions = 0;
    Tween::Scale(doomed.transform(), 0.0f, 1).OnComplete([&] { ++completions; });
    // Here the moved object stays alive; only the linked owner is destroyed, and that alone must
    // end the tween.
    Tween::MoveX(other, 5, 1).SetLink(owner).OnComplete([&] { ++completions; });
    // The second frame moves both tweens off their start, so they are under way when the objects
    // go.
    Frames(2);
    Destroy(doomed);
    Destroy(owner);
    Frames(20);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
    EXPECT_LT(other.position().x, 5.0f) << "the linked tween stopped where it was";
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
}

TEST_F(Tweens, CompletionCallbackCanChainKillAndDestroy) {
    GameObject& o = GameObject::Create("Obstacle");
    Transform& t = o.transform();
    // Tells whether the object still exists. The loop has to ask before it reads the transform,
    // since that reference is no longer valid once the object is destroyed.
    Ref<GameObject> alive(&o);
    std::vector<float> seen;
    // The callback runs while the tweens are being advanced, so the kill and the new tween both
    // change the set being worked through.
    Tween::Scale(t, 2.0f, 0.2f).SetEase(Ease::Linear).OnComplete([&] {
        Tween::Kill(t);  // nothing else to kill; must not disturb the pass
        Tween::Scale(t, 0.0f, 0.2f).SetEase(Ease::Linear).OnComplete([&] { Destroy(o); });
    });
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        if (alive) seen.push_back(t.localScale().x);
    }
    // 1 (first frame), 1.5, 2 (the first ends; the second, made in its callback, waits), 1 (the
    // second begins from 2 with a whole frame of time), then 0 and the callback's destruction.
    ASSERT_EQ(seen.size(), 4u);
    const float expected[] = {1.0f, 1.5f, 2.0f, 1.0f};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5f) << i;
}

TEST_F(Tweens, ThrowingCallbackIsLoggedAndTheOthersStillRun) {
    LogCapture log;
    Transform& a = NewTransform("A");
    Transform& b = NewTransform("B");
    bool second = false;
    // Both tweens last 0 seconds, so they finish in the same frame, and the exception from the
    // first must not keep the second from completing.
    Tween::Scale(a, 2.0f, 0).OnComplete([] { throw std::runtime_error("boom"); });
    Tween::Scale(b, 2.0f, 0).OnComplete([&] { second = true; });
    Frames(1);
    EXPECT_TRUE(second);
    EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 1) << log.Text();
}

TEST_F(Tweens, PunchShakesAboutTheStartAndEndsExactlyOnIt) {
    // With elasticity 1 the swings may go below the start, though not under 0.1; with 0 they must
    // stay at or above the start of 1.
    struct Case {
        float elasticity;
        float lowestAtLeast;  // smallest scale allowed on the way
    };
    for (const Case c : {Case{1.0f, 0.1f}, Case{0.0f, 1.0f}}) {
        Transform& t = NewTransform();
        float highest = 1.0f, lowest = 1.0f;
        Tween::PunchScale(t, glm::vec3(1.0f), 1.0f, 10, c.elasticity);
        // The first frame only writes the start, so 100 frames of 0.01 s reach 0.99 s; the two
        // after the loop carry the punch past its end.
        for (int i = 0; i < 100; ++i) {
            Frames(1, 0.01);
            highest = std::max(highest, t.localScale().x);
            lowest = std::min(lowest, t.localScale().x);
        }
        Frames(2, 0.01);
        // Compared exactly, because a small remainder would add up over repeated punches.
        EXPECT_EQ(t.localScale(), glm::vec3(1.0f)) << c.elasticity;
        EXPECT_GT(highest, 1.8f) << "the first swing goes out towards start + punch";
        EXPECT_LT(highest, 2.0f);
        EXPECT_GE(lowest, c.lowestAtLeast - 1e-5f) << c.elasticity;
        if (c.elasticity > 0.5f) {
            EXPECT_LT(lowest, 0.5f) << "elastic swings go back past the start";
        }
    }
}

// A position punch shakes as a scale punch does and lands exactly where it started.
TEST_F(Tweens, APositionPunchShakesAboutTheStartAndLandsOnIt) {
    Transform& t = NewTransform();
    t.setLocalPosition({3, 4, 5});
    float highest = 3.0f, lowest = 3.0f;
    // Pushes x from 3 towards 5 and leaves the elasticity at its default. The swing back must go
    // below 2, while y must not move at all.
    Tween::PunchPosition(t, glm::vec3(2, 0, 0), 0.5f, 6);
    for (int i = 0; i < 50; ++i) {
        Frames(1, 0.01);
        highest = std::max(highest, t.localPosition().x);
        lowest = std::min(lowest, t.localPosition().x);
        EXPECT_EQ(t.localPosition().y, 4.0f);
    }
    // The loop covered 0.49 s of the 0.5 s, so these frames finish the punch.
    Frames(2, 0.01);
    EXPECT_EQ(t.localPosition(), glm::vec3(3, 4, 5));
    EXPECT_GT(highest, 4.5f);
    EXPECT_LT(lowest, 2.0f);
}

// While the time scale is 0 only the unscaled tweens run; a pause stops them too.
TEST_F(Tweens, UnscaledTweensRunThroughAFreezeButNotThroughAPause) {
    struct Case {
        const char* what;
        float timeScale;
        bool paused;
        bool unscaledMoves, scaledMoves;
    };
    // The rows pair each state of the clock with who may move: a time scale of 0 holds the scaled
    // tween alone, a pause holds both.
    const Case cases[] = {
        {"running", 1.0f, false, true, true},
        {"frozen", 0.0f, false, true, false},
        {"paused", 1.0f, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        Transform& real = NewTransform("Real");
        Transform& game = NewTransform("Game");
        Tween::MoveX(real, 10, 1).SetUnscaled().SetEase(Ease::Linear);
        Tween::MoveX(game, 10, 1).SetEase(Ease::Linear);
        Time::setTimeScale(c.timeScale);
        Pause::Set(PauseReason::Menu, c.paused);
        // Five frames give a running tween 0.4 s and so x = 4, well over the threshold of 1; a
        // held one stays at 0.
        Frames(5);
        EXPECT_EQ(real.position().x > 1.0f, c.unscaledMoves) << real.position().x;
        EXPECT_EQ(game.position().x > 1.0f, c.scaledMoves) << game.position().x;
    }
}

TEST_F(Tweens, RunningTweensAllocateNothingOnceThePoolHasGrown) {
    std::vector<Transform*> targets;
    for (int i = 0; i < 100; ++i) targets.push_back(&NewTransform());
    // A hundred instant tweens at once make the pool as large as the measured part needs, and the
    // Advance below ends them so their places are free again.
    for (Transform* t : targets) Tween::Scale(*t, 1.0f, 0);  // grow the pool once
    Tween::Advance(0.02f);
    ASSERT_EQ(Tween::ActiveCount(), 0);

    int completions = 0;
    // Read after the warm-up and after the target list is filled, so that neither counts.
    const long before = AllocationCount();
    for (Transform* t : targets)
        Tween::MoveX(*t, 5, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([&] { ++completions; });
    // 20 steps of 0.02 s are at most 0.4 s, while delay and movement take 0.6 s together, so the
    // kill below hits a tween in flight.
    for (int frame = 0; frame < 20; ++frame) Tween::Advance(0.02f);
    EXPECT_EQ(Tween::Kill(*targets[0]), 1);
    // Brings the total to about 1 s, which lets the other 99 complete; the killed one must not
    // call back.
    for (int frame = 0; frame < 30; ++frame) Tween::Advance(0.02f);
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(completions, 99);
}
