/*
 * Checks events and resources that live in asset files and are shared by scene components. The
 * fixture writes two event assets, one resource and a scene that refers to them by name, then
 * starts the game. Events are raised directly or by a simulated click, and the effect is read from
 * the cubes' colours and scales; the resource is checked by its amount and its file on disk. The
 * last test uses a scene with unset references and compares what validation reports with what a
 * load does.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "persistence/EventResult.h"
#include "persistence/GameEventsSO.h"
#include "persistence/Resource.h"
#include "platform/Log.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/objects/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenes/AssetDatabase.h"
#include "platform/scenes/SceneObjects.h"
#include "support/GameHarness.h"

using MorvGames::SaveSystem::Resource;
using SO::GameEventsSO;

namespace {
// Three cubes in front of a camera: the left and middle ones are clickable, the right one only
// follows the event; all three change colour on every raise.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Left", "position": [-3, 0, 0], "components": [
     {"type": "MeshRenderer", "mesh": "box"}, {"type": "BoxCollider"},
     {"type": "ClickMe", "OnMorvUp": {"asset": "Clicked"}},
     {"type": "EventResult", "OnMorvUp": {"asset": "Clicked"}, "rnd": ["#FF0000", "#00FF00", "#0000FF"]}]},
  {"name": "Middle", "components": [
     {"type": "MeshRenderer", "mesh": "box"}, {"type": "BoxCollider"},
     {"type": "ClickMe", "OnMorvUp": {"asset": "Quiet"}}]},
  {"name": "Right", "position": [3, 0, 0], "components": [
     {"type": "MeshRenderer", "mesh": "box"},
     {"type": "EventResult", "OnMorvUp": {"asset": "Clicked"}, "rnd": ["#FFFFFF", "#000000"]}]},
  {"name": "Increaser", "components": [{"type": "LevelIncreaser", "lp": {"asset": "Counter"}}]}
]})";

struct AssetEventsTest : ::testing::Test {
    GameHarness game;
    void SetUp() override {
        game.WriteAsset("build.json", R"({"scenes": ["events.json"]})");
        game.WriteAsset("events.json", kScene);
        // The asset names must match those in the scene text, since that is how the components
        // find them.
        game.WriteAsset("data/Clicked.json", R"({"type": "GameEventsSO", "name": "Clicked"})");
        game.WriteAsset("data/Quiet.json", R"({"type": "GameEventsSO", "name": "Quiet"})");
        // The maximum of 12 is no multiple of 5, so the third increase has to be cut short: 5, 10,
        // then 12 instead of 15.
        game.WriteAsset("data/Counter.json", R"({"type": "Resource", "name": "Counter", "maximum": 12})");
        ASSERT_TRUE(game.Start(0));
    }
    // Searches all transforms and returns the first object of that name. It returns a reference
    // and so has no value for a miss; it throws, which fails the test with the name as the
    // message.
    static GameObject& Named(const char* name) {
        for (auto* r : FindObjectsOfType<Transform>())
            if (r->gameObject().name() == name) return r->gameObject();
        throw std::runtime_error(name);
    }
    // The object must have a MeshRenderer, as the three cubes do; the result of the lookup is not
    // checked.
    static Color ColorOf(const char* name) { return Named(name).GetComponent<MeshRenderer>()->color(); }
    // A press and release at the centre of the screen, where the camera looks at the middle cube.
    void Click(float x = 270, float y = 480) {
        // Press and release are a frame apart, so each is seen on its own.
        InputFeed::PointerDown(0, x, y);
        game.Frames(1);
        InputFeed::PointerUp(0, x, y);
        game.Frames(1);
    }
};
}  // namespace

TEST_F(AssetEventsTest, ColoursCycleInOrderForEveryEnabledListener) {
    GameEventsSO* clicked = AssetDatabase::Find<GameEventsSO>("Clicked");
    ASSERT_NE(clicked, nullptr);
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1}, black{0, 0, 0, 1};
    // Each listener keeps its own place in its own list: the left cube shows entry i % 3 and the
    // right one entry i % 2.
    const Color left[] = {red, green, blue, red};  // the fourth raise shows the first colour again
    const Color right[] = {white, black, white, black};
    for (int i = 0; i < 4; ++i) {
        // No frame is stepped before the check, so the listeners must have run by the time
        // InvokeEvent returns.
        clicked->InvokeEvent();
        EXPECT_EQ(ColorOf("Left"), left[i]) << "raise " << i + 1;
        EXPECT_EQ(ColorOf("Right"), right[i]) << "raise " << i + 1;
    }
    EXPECT_TRUE(Named("Left").GetComponent<MeshRenderer>()->hasInstanceMaterial())
        << "the renderer's own copy changes, not the shared material";

    Named("Right").GetComponent<SO::EventResult>()->setEnabled(false);
    clicked->InvokeEvent();
    // This is the fifth raise, and 4 % 3 = 1 selects green. The right cube keeps the black of the
    // fourth.
    EXPECT_EQ(ColorOf("Left"), green);
    EXPECT_EQ(ColorOf("Right"), black) << "a disabled listener keeps its colour";
    // Disabling takes the handler off the event, which leaves the left cube's alone.
    EXPECT_EQ(clicked->GameEvent.Count(), 1u);

    // An empty colour list is refused with a message; the other listeners still run.
    LogCapture log;
    // The list is emptied while the listener is still disabled, so the next raise is the first to
    // meet it empty.
    Named("Right").GetComponent<SO::EventResult>()->rnd.clear();
    Named("Right").GetComponent<SO::EventResult>()->setEnabled(true);
    clicked->InvokeEvent();
    EXPECT_EQ(log.Count(LogLevel::Error, "no colours in 'rnd'"), 1) << log.Text();
    // The sixth raise gives 5 % 3 = 2, blue, so the failed listener did not disturb this one.
    EXPECT_EQ(ColorOf("Left"), blue);
}

TEST_F(AssetEventsTest, AClickOnAColliderRaisesItsEventAndShrinksTheObject) {
    Click();  // the middle cube: its event has no listeners, it still shrinks
    EXPECT_NEAR(Named("Middle").transform().localScale().x, 0.9f, 1e-6f);
    EXPECT_EQ(ColorOf("Left"), Color(1, 1, 1, 1)) << "the middle cube's event is not the one the others follow";
    Click();
    Click();
    // Three clicks multiply the scale each time: 0.9 * 0.9 * 0.9 = 0.729.
    EXPECT_NEAR(Named("Middle").transform().localScale().y, 0.9f * 0.9f * 0.9f, 1e-6f) << "0.9 to the power n";

    // The left cube: its screen point from the camera, then one click raises its event once.
    const glm::vec3 at = Camera::main()->WorldToScreenPoint(Named("Left").transform().position());
    Click(at.x, at.y);
    // Red and white are the first entries of the two lists. A second raise from the same click
    // would show green and black.
    EXPECT_EQ(ColorOf("Left"), Color(1, 0, 0, 1));
    EXPECT_EQ(ColorOf("Right"), Color(1, 1, 1, 1));
    EXPECT_NEAR(Named("Left").transform().localScale().z, 0.9f, 1e-6f);

    Click(10, 10);  // nothing under the pointer: nothing happens
    EXPECT_EQ(ColorOf("Left"), Color(1, 0, 0, 1));
}

TEST_F(AssetEventsTest, EachPressIncreasesTheResourceByFiveAndTheMaximumSavesNothing) {
    Resource* counter = AssetDatabase::Find<Resource>("Counter");
    ASSERT_NE(counter, nullptr);
    // There is no collider at this corner, so the increase comes from the press itself and not
    // from a click on an object.
    InputFeed::PointerDown(0, 10, 10);
    game.Frames(5);  // held: one increase only
    EXPECT_EQ(counter->Amount(), 5);
    InputFeed::PointerUp(0, 10, 10);
    game.Frames(1);
    Click(10, 10);
    Click(10, 10);
    EXPECT_EQ(counter->Amount(), 12) << "clamped to the maximum";
    const std::filesystem::path stored = game.dataDir() / Resource::FileNameFor("Counter");
    ASSERT_TRUE(std::filesystem::exists(stored));
    // With the file gone, a save by the next press would bring it back; comparing amounts could
    // not show this, as 12 stays 12.
    std::filesystem::remove(stored);
    Click(10, 10);
    EXPECT_EQ(counter->Amount(), 12);
    EXPECT_FALSE(std::filesystem::exists(stored)) << "at the maximum nothing is saved";
}

TEST(AssetEventsData, ValidationNamesUnsetReferencesAndALoadStillRuns) {
    GameHarness game;
    game.WriteAsset("build.json", R"({"scenes": ["bare.json"]})");
    game.WriteAsset("bare.json", R"({"objects": [{"name": "Cube", "components": [
        {"type": "BoxCollider"}, {"type": "ClickMe"}, {"type": "EventResult", "rnd": []}]}]})");
    // Validation runs before any scene is started, so it works on the written files and not on
    // live objects.
    const std::vector<std::string> problems = AssetDatabase::ValidateAll();
    const std::vector<std::string> expected{
        "bare.json: object 'Cube', component 'ClickMe', field 'OnMorvUp': not set; the component needs it",
        "bare.json: object 'Cube', component 'EventResult', field 'OnMorvUp': not set; the component needs it",
        "bare.json: object 'Cube', component 'EventResult', field 'rnd': not set; the component needs it"};
    // Comparing the vectors also fixes the order: components as listed in the scene, and OnMorvUp
    // before rnd. The BoxCollider adds no entry.
    EXPECT_EQ(problems, expected);

    LogCapture log;
    ASSERT_TRUE(game.Start(0)) << "a load accepts the scene";
    game.Frames(1);
    // One error is expected although ClickMe lacks its event too: nothing is clicked, so only
    // EventResult reports when it is enabled.
    EXPECT_EQ(log.Count(LogLevel::Error, "OnEnable of EventResult"), 1) << log.Text();
    EXPECT_EQ(log.Count(LogLevel::Error, "reference not set"), 1) << log.Text();
}
