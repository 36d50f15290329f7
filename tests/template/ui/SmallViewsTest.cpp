/*
 * Runs small view components inside a started engine and checks what they do to labels, scenes and
 * transforms. Tests that need their own scene write its JSON before Start, step the engine with
 * Frames, and then look objects up by name in the loaded scenes. The frame length passed to Frames
 * sets the numbers that the rate tests expect. Several tests change the same object again between
 * frames, which tells a view that works continuously from one that acts only once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "persistence/Resource.h"
#include "platform/Log.h"
#include "platform/app/AppOptions.h"
#include "platform/app/GameStartup.h"
#include "platform/loop/Application.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"
#include "platform/scenes/AssetDatabase.h"
#include "platform/scenes/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/scenes/SceneObjects.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/Button.h"
#include "support/GameHarness.h"
#include "ui/FpsCounter.h"
#include "ui/LevelTextViewer.h"
#include "ui/StoreManager.h"

using MorvGames::SaveSystem::Resource;

namespace {
// Searches the loaded scenes in order and returns the first object with this name, so names should
// be unique within a test. A missing name throws instead of giving back null, which spares the
// callers a null check before they dereference.
GameObject& Find(const std::string& name) {
    for (Scene* scene : Engine::LoadedScenes())
        for (const auto& object : scene->objects())
            if (object->name() == name) return *object;
    throw std::runtime_error("no object " + name);
}
// The named object must carry a component that GetComponent<TextLabel> finds, as the result is
// dereferenced unchecked. The frame rate tests use this on objects declared with a UIText.
std::string TextOf(const std::string& name) { return Find(name).GetComponent<TextLabel>()->text(); }

// One scene, "Views.json", holding `objects`, and a counter asset holding 15.
void WriteViewScene(GameHarness& game, const std::string& objects, const std::string& second = "") {
    // The order in this list gives the build index: Views.json is 0 and Second.json, if present,
    // is 1. `objects` holds only the items of a list, while `second` is the complete JSON of a
    // scene.
    game.WriteAsset("build.json",
                    second.empty() ? R"({"scenes": ["Views.json"]})" : R"({"scenes": ["Views.json", "Second.json"]})");
    game.WriteAsset("Views.json", R"({"name": "Views", "objects": [)" + objects + "]}");
    if (!second.empty()) game.WriteAsset("Second.json", second);
    game.WriteAsset("data/LevelCounter.json", R"({"type": "Resource", "name": "LevelCounter", "amount": 15})");
}
}  // namespace

TEST(LevelTextViewer, ShowsTheCounterAtOnceAndFollowsItWhileEnabled) {
    GameHarness game;
    WriteViewScene(game, R"({"name": "Label", "components": [{"type": "TextLabel"},
        {"type": "LevelTextViewer", "levelProgression": {"asset": "LevelCounter"}}]})");
    ASSERT_TRUE(game.Start(0));
    Resource& counter = *AssetDatabase::Find<Resource>("LevelCounter");
    game.Frames(1);
    EXPECT_EQ(TextOf("Label"), "Current level: 15");
    counter.Increase(5);
    EXPECT_EQ(TextOf("Label"), "Current level: 20") << "at once, inside the change";

    LevelTextViewer& view = *Find("Label").GetComponent<LevelTextViewer>();
    // The counter goes from 20 to 25 while the view is off, and the label keeps showing 20.
    view.setEnabled(false);
    counter.Increase(5);
    EXPECT_EQ(TextOf("Label"), "Current level: 20") << "a disabled view is no longer told";
    view.setEnabled(true);
    game.Frames(1);
    EXPECT_EQ(TextOf("Label"), "Current level: 20") << "enabling again does not refresh the label";
    // 25 - 1 = 24, so the label jumps from 20 to 24. This shows that the view takes the counter's
    // full amount and does not apply the change to the number it last displayed.
    counter.Decrease(1);
    EXPECT_EQ(TextOf("Label"), "Current level: 24");
}

TEST(SceneCanvasManager, ButtonMovesOnToTheNextSceneAndAnEmptyButtonIsFine) {
    GameHarness game;
    // Capturing begins before Start, so errors logged while the scene loads count too. That covers
    // the "Empty" canvas, which names no button.
    LogCapture log;
    WriteViewScene(game, R"({"name": "Loader", "components": [{"type": "TestSceneLoader"}]},
        {"name": "Next", "components": [{"type": "Button"}]},
        {"name": "Canvas", "components": [{"type": "SceneCanvasManager", "nextButton": "Next"}]},
        {"name": "Empty", "components": [{"type": "SceneCanvasManager"}]})",
                   R"({"name": "Second", "objects": []})");
    ASSERT_TRUE(game.Start(0));
    game.Frames(1);
    Button& next = *Find("Next").GetComponent<Button>();
    EXPECT_EQ(next.onClick.listenerCount(), 1);
    next.onClick.Invoke();
    // The scene change is checked only after a frame has run, not straight after the click.
    game.Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
}

TEST(SceneCanvasManager, ClickWithoutAPublishedLoaderDoesNothing) {
    GameHarness game;
    LogCapture log;
    // The same button and canvas as in the test above, but no TestSceneLoader. The second scene is
    // still in the build list, so staying at index 0 is not for want of a scene to go to.
    WriteViewScene(game, R"({"name": "Next", "components": [{"type": "Button"}]},
        {"name": "Canvas", "components": [{"type": "SceneCanvasManager", "nextButton": "Next"}]})",
                   R"({"name": "Second", "objects": []})");
    ASSERT_TRUE(game.Start(0));
    game.Frames(1);
    Find("Next").GetComponent<Button>()->onClick.Invoke();
    game.Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
}

TEST(FpsCounter, SmoothedRatesInFloatsAndZeroFrameTimeKeepsTheLastValue) {
    GameHarness game;
    WriteViewScene(game, R"({"name": "Fps", "components": [{"type": "UIText"}]},
        {"name": "Fixed", "components": [{"type": "UIText"}]},
        {"name": "Counter", "components": [{"type": "FpsCounter", "fpsText": "Fps", "fpsTextFixed": "Fixed"}]})");
    // An unlikely value set beforehand, so that the 60 read after Start must have been requested
    // during the start.
    Application::setTargetFrameRate(999);
    ASSERT_TRUE(game.Start(0));
    EXPECT_EQ(Application::targetFrameRate(), 60) << "requested at its creation";

    const double frame = 1.0 / 60.0;
    // The average moves from 0 to 0.1 * 1/60 = 0.001667 s, and its inverse is 600.
    game.Frames(1, frame);
    EXPECT_EQ(TextOf("Fps"), "600") << "the average starts at 0 and moves a tenth of the way";
    // 0.001667 + 0.1 * (0.016667 - 0.001667) = 0.003167 s, which gives 315.8 and is shown as 316.
    game.Frames(1, frame);
    EXPECT_EQ(TextOf("Fps"), "316");
    // After this many steps practically nothing is left of the start at 0. A rate slightly above
    // 60 shows as 61 because the label rounds up.
    game.Frames(600, frame);
    EXPECT_EQ(TextOf("Fps"), "61") << "the 32-bit average stops just below 1/60";
    EXPECT_EQ(TextOf("Fixed"), "51") << "likewise for physics steps of 0.02 s";

    const FpsCounter& counter = *Find("Counter").GetComponent<FpsCounter>();
    // Kept for an exact comparison: frames without elapsed time must leave the average untouched.
    // If 30 zeros were averaged in, it would shrink to about 4% of its value and the label would
    // climb beyond 1400.
    const float settled = counter.deltaTime;
    Time::setTimeScale(0.0f);
    game.Frames(30, frame);
    EXPECT_EQ(TextOf("Fps"), "61") << "a paused game shows the last rate instead of dividing by zero";
    EXPECT_EQ(counter.deltaTime, settled);
    Time::setTimeScale(1.0f);
    game.Frames(1, frame);
    EXPECT_EQ(TextOf("Fps"), "61");
}

TEST(FpsCounter, FpsOptionShowsTheCounterInEveryScene) {
    GameHarness game;
    // This test writes no scene with a counter in it, so the one found below comes from the
    // option. It starts through StartGame instead of the harness, hence the StopGame at the end.
    AppOptions options;
    options.fps = true;
    options.quiet = true;
    options.dataDir = game.dataDir().string();
    ASSERT_TRUE(StartGame(options));
    game.Frames(2);
    ASSERT_EQ(FindObjectsOfType<FpsCounter>().size(), 1u);
    EXPECT_FALSE(FindObjectOfType<FpsCounter>()->fpsText->text().empty()) << "shown in the logo scene";
    game.Seconds(2.0);
    ASSERT_GE(SceneManager::GetActiveScene().buildIndex(), 2) << "a level scene";
    ASSERT_EQ(FindObjectsOfType<FpsCounter>().size(), 1u) << "the same counter, beside the scenes";
    EXPECT_EQ(FindObjectOfType<FpsCounter>()->fpsText->text(), "51") << "frames of 0.02 s settle at 51";
    StopGame();
}

TEST(StoreManager, ReturnsItsObjectToTheOriginEveryFrameAndKeepsTheScale) {
    GameHarness game;
    // The parent's offset and turn separate world from local values. A store reset to local
    // position zero would stand at (5, 0, 0) in the world and fail the position check, whereas its
    // rotation is checked in local terms.
    WriteViewScene(game, R"({"name": "Parent", "position": [5, 0, 0], "rotation": [0, 90, 0], "children": [
        {"name": "Store", "position": [1, 2, 3], "components": [{"type": "StoreManager"}]}]})");
    ASSERT_TRUE(game.Start(0));
    Transform& store = Find("Store").transform();
    store.setLocalScale(glm::vec3(2.0f));
    for (int frame = 0; frame < 3; ++frame) {
        // Moved and turned again before each frame, so a single reset at the start would not pass.
        store.setPosition({7, 8, 9});
        store.setLocalEulerAngles({10, 20, 30});
        game.Frames(1);
        EXPECT_LT(glm::length(store.position()), 1e-5f);
        // A quaternion and its negative are the same rotation, so w may be 1 or -1 for no
        // rotation.
        EXPECT_NEAR(std::abs(store.localRotation().w), 1.0f, 1e-6f);
        EXPECT_EQ(store.localScale(), glm::vec3(2.0f));
    }
}
