/*
 * Steps the engine by hand and checks which component callbacks run, in what order and in which
 * frame, from creation through deactivation to destruction. The test components append text to one
 * shared list, g_calls, and the tests compare that list whole, so a missing, extra or misplaced
 * callback fails. Adding a component to an active object wakes and enables it at once, while Start
 * and Update wait for Engine::Step. Ref handles are used to see when an object or component is
 * really gone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"
#include "platform/scenes/Reflection.h"
#include "platform/scenes/SceneObjects.h"

namespace {
// Shared by the probes of all objects, so that the order between objects shows as well. It
// outlives a single test, which is why the fixture empties it.
std::vector<std::string> g_calls;

// Logs its callbacks under its tag. The tag is read at the time of the call, so one set after
// AddComponent comes too late for Awake and OnEnable, which then log the default "probe".
class Probe : public Component {
public:
    std::string tag = "probe";
    Ref<GameObject> buddy;
    static void Reflect(Fields<Probe>& f) { f.Field("tag", &Probe::tag).Field("buddy", &Probe::buddy); }

protected:
    void Awake() override { g_calls.push_back(tag + ":Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ":OnEnable"); }
    void Start() override { g_calls.push_back(tag + ":Start"); }
    void Update() override { g_calls.push_back(tag + ":Update"); }
    void OnDisable() override { g_calls.push_back(tag + ":OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ":OnDestroy"); }
};
BALLCHAIN_COMPONENT(Probe);

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // Cleared after the reset, so that anything leftover probes might log while the engine
        // resets is wiped too.
        g_calls.clear();
    }
    void TearDown() override { Engine::Reset(); }
};
}  // namespace

TEST_F(Lifecycle, HooksRunInOrderAndDestructionWaitsForTheEndOfTheFrame) {
    GameObject& object = GameObject::Create("A");
    object.AddComponent<Probe>();
    // No step has run yet: both calls come from inside AddComponent.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"probe:Awake", "probe:OnEnable"}));

    Engine::Step(0.02);
    Ref<GameObject> handle(object);
    Destroy(object);
    EXPECT_TRUE(handle) << "destruction must wait for the end of the frame";
    Engine::Step(0.02);
    EXPECT_FALSE(handle);
    // Destroy was called before the second step, yet the object gets one more Update in it before
    // OnDisable and OnDestroy. Hence two updates against one Start.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"probe:Awake", "probe:OnEnable", "probe:Start", "probe:Update",
                                                 "probe:Update", "probe:OnDisable", "probe:OnDestroy"}));
}

TEST_F(Lifecycle, InstantiatingALiveObjectPointsInnerReferencesIntoTheCopy) {
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = GameObject::Create("Child");
    child.transform().SetParent(&parent.transform());
    Probe& probe = parent.AddComponent<Probe>();
    // This reference points inside the tree to be copied, so the copy must point to its own child.
    // The outsider below is not part of that tree, so the copy keeps pointing to the same object.
    probe.buddy = &child;
    GameObject& outsider = GameObject::Create("Outsider");
    Probe& second = child.AddComponent<Probe>();
    second.buddy = &outsider;

    // The quaternion takes w first, so this is no rotation.
    GameObject& copy = Instantiate(parent, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy.name(), "Parent(Clone)");
    ASSERT_EQ(copy.transform().childCount(), 1);
    GameObject& copiedChild = copy.transform().GetChild(0).gameObject();
    EXPECT_EQ(copy.GetComponent<Probe>()->buddy.get(), &copiedChild);
    EXPECT_EQ(copiedChild.GetComponent<Probe>()->buddy.get(), &outsider);
    // The child has no offset from its parent, so the position given for the copy's root is also
    // the child's.
    EXPECT_EQ(copiedChild.transform().position(), glm::vec3(1, 2, 3));
}

namespace {
class Faulty : public Component {
public:
    Ref<GameObject> missing;
    int updates = 0;

protected:
    void Update() override {
        // Counted before the throw, so the count tells how often the callback was entered, not how
        // often it finished.
        ++updates;
        missing->SetActive(false);  // never set: throws a missing-reference error
    }
};
}  // namespace

TEST_F(Lifecycle, AFailingCallbackIsLoggedWithItsObjectAndTheFrameGoesOn) {
    LogCapture log;
    GameObject& bad = GameObject::Create("Bad");
    Faulty& faulty = bad.AddComponent<Faulty>();
    // A healthy component beside the failing one: its two updates show that the exception does not
    // cut the frame short.
    GameObject::Create("Good").AddComponent<Probe>();
    Engine::Step(0.02);
    Engine::Step(0.02);
    // Two updates in two steps: a component that threw is called again in the next frame, and each
    // failure is logged anew.
    EXPECT_EQ(faulty.updates, 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "Update of component on 'Bad' failed: reference not set"), 2) << log.Text();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "probe:Update"), 2);
}

TEST_F(Lifecycle, DeactivationDisablesChildrenAndActivationEnablesThemAgain) {
    GameObject& parent = GameObject::Create("P");
    GameObject& child = GameObject::Create("C");
    child.transform().SetParent(&parent.transform());
    Probe& probe = child.AddComponent<Probe>();
    probe.tag = "child";
    // Drops the Awake and OnEnable entries that AddComponent has just logged, leaving only what
    // follows from the parent's switching.
    g_calls.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The first step finds the child inactive, so neither Start nor Update runs. Start is not
    // lost: it comes in the first step after the child is enabled again.
    Engine::Step(0.02);
    parent.SetActive(true);
    Engine::Step(0.02);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child:OnDisable", "child:OnEnable", "child:Start", "child:Update"}));
}

// Records, at each OnDisable, whether its object is on its way out.
class GoingWatch : public Component {
protected:
    void OnDisable() override { g_calls.push_back(gameObject().beingDestroyed() ? "going" : "staying"); }
};
BALLCHAIN_COMPONENT(GoingWatch);

TEST_F(Lifecycle, OnDisableTellsADestructionFromADeactivation) {
    GameObject& parent = GameObject::Create("P");
    GameObject& child = GameObject::Create("C");
    child.transform().SetParent(&parent.transform());
    child.AddComponent<GoingWatch>();
    parent.SetActive(false);  // deactivated, not destroyed
    parent.SetActive(true);
    EXPECT_FALSE(child.beingDestroyed());
    Destroy(parent);  // the child goes with its parent
    Engine::Step(0.02);
    GameObject& alone = GameObject::Create("A");
    alone.AddComponent<GoingWatch>();
    // No step follows, so the last "going" must be logged inside DestroyImmediate itself. The one
    // before it came during the step after Destroy.
    DestroyImmediate(alone);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"staying", "going", "going"}));
}

TEST_F(Lifecycle, ComponentsOfAnInactiveObjectWakeOnFirstActivation) {
    GameObject& object = GameObject::Create("Sleeper");
    object.SetActive(false);
    object.AddComponent<Probe>();
    // On an inactive object even Awake is put off, not just OnEnable; the activation below then
    // runs both at once, without a step.
    EXPECT_TRUE(g_calls.empty());
    object.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"probe:Awake", "probe:OnEnable"}));
}

TEST_F(Lifecycle, HandlesOfDestroyedComponentsReadEmptyAndThrowOnUse) {
    GameObject& object = GameObject::Create("A");
    Ref<Probe> probe(object.AddComponent<Probe>());
    // Only the component is destroyed. The object lives on, so it can still be asked for the
    // component and answer with null.
    Destroy(*probe);
    Engine::Step(0.02);
    EXPECT_FALSE(probe);
    EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
    EXPECT_THROW(probe->tag.size(), MissingReferenceError);
    Ref<GameObject> delayed(object);
    Destroy(object, 0.1f);
    // At 0.02 s a step, four steps make 0.08 s and the object is still there; the fifth reaches
    // the delay of 0.1 s and it is gone.
    for (int i = 0; i < 4; ++i) Engine::Step(0.02);
    EXPECT_TRUE(delayed);
    Engine::Step(0.02);
    EXPECT_FALSE(delayed);
}

namespace {
// Logs each Update and LateUpdate with the frame number; pauses its Update after each one.
class Napper : public Component {
public:
    void Wake() { PauseUpdates(false); }

protected:
    void Update() override {
        g_calls.push_back("nap " + std::to_string(Time::frameCount()));
        // Paused from inside its own Update, so it runs once and then not again until Wake is
        // called.
        PauseUpdates(true);
    }
    void LateUpdate() override { g_calls.push_back("late " + std::to_string(Time::frameCount())); }
};

// Logs each Update; wakes its target in frame `at`.
class Alarm : public Component {
public:
    std::string tag;
    Ref<Napper> target;
    // Frames count from 1 in this test, so the default of 0 would match none of them.
    int at = 0;

protected:
    void Update() override {
        g_calls.push_back(tag + " " + std::to_string(Time::frameCount()));
        if (Time::frameCount() == at) target->Wake();
    }
};
}  // namespace

// A paused Update keeps the component's place: woken by a component before it in the frame, it
// runs in that frame; woken by one after it, from the next. Its LateUpdate goes on meanwhile,
// and places survive the removal of a destroyed component before it.
TEST_F(Lifecycle, APausedUpdateComesBackInItsPlace) {
    GameObject& first = GameObject::Create("First");
    Alarm& early = first.AddComponent<Alarm>();
    GameObject& middle = GameObject::Create("Middle");
    Napper& napper = middle.AddComponent<Napper>();
    Alarm& late = GameObject::Create("Last").AddComponent<Alarm>();
    // Frame 3 tests a wake from before the napper's place, frame 5 one from after it.
    early.tag = "before", early.target = &napper, early.at = 3;
    late.tag = "after", late.target = &napper, late.at = 5;

    for (int i = 0; i < 4; ++i) Engine::Step(0.02);
    // Takes away the component ahead of the napper while the napper is paused. "nap 6" still
    // coming before "after 6" shows that its place was kept.
    DestroyImmediate(first);
    for (int i = 0; i < 2; ++i) Engine::Step(0.02);
    EXPECT_EQ(g_calls, (std::vector<std::string>{
                           "before 1", "nap 1",   "after 1", "late 1",  //
                           "before 2", "after 2", "late 2",             //
                           "before 3", "nap 3",   "after 3", "late 3",  //
                           "before 4", "after 4", "late 4",             //
                           "after 5",  "late 5",                        // woken after its place
                           "nap 6",    "after 6", "late 6",
                       }));
}
