// --watch: the level scene reloads when its files change, and stays when they would be refused.
#include "platform/app/SceneWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "platform/Log.h"
#include "platform/files/Files.h"
#include "platform/files/PlayerPrefs.h"
#include "platform/loop/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenes/AssetDatabase.h"
#include "platform/scenes/SceneObjects.h"
#include "platform/text/UIText.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
constexpr int kLevelScene = 2;

// Writes `doc` over `file` with a modification time clearly later than before.
void Rewrite(const fs::path& file, const std::string& text) {
    const fs::file_time_type before = fs::last_write_time(file);
    std::ofstream(file, std::ios::trunc) << text;
    fs::last_write_time(file, before + std::chrono::seconds(2));
}

Json Read(const fs::path& file) { return Json::parse(Files::ReadAll(file)); }

// A copy of the shipped assets that a test may rewrite, and a game over it.
struct LevelOnCopiedAssets {
    static fs::path Copied(const fs::path& to) {
        fs::copy(BALLCHAIN_ASSET_DIR, to, fs::copy_options::recursive);
        return to;
    }
    TempDir dir;
    fs::path assets = Copied(dir / "assets");
    GameHarness game{assets};
};

GameObject* Find(const std::string& name) {
    for (Scene* scene : Engine::LoadedScenes())
        for (const auto& object : scene->objects())
            if (object->name() == name) return object.get();
    return nullptr;
}

float BallMass() {
    for (Rigidbody* body : FindObjectsOfType<Rigidbody>())
        if (body->gameObject().name().rfind("Ball", 0) == 0) return body->mass();
    return -1.0f;
}
}  // namespace

TEST(SceneWatch, ReloadsTheLevelWhenItsFilesChangeAndKeepsItWhenTheyWouldBeRefused) {
    LevelOnCopiedAssets level;
    const fs::path& assets = level.assets;
    GameHarness& game = level.game;
    ASSERT_TRUE(game.Start(kLevelScene));
    game.Frames(3);
    const int storedLevel = PlayerPrefs::GetInt("CurrentLevel", 1);
    const fs::path sceneFile = assets / AssetDatabase::BuildList()[kLevelScene];
    SceneWatch watch(0.0);
    watch.Poll(0.1);  // starts watching the active scene
    const std::vector<fs::path> files = watch.files();
    for (const fs::path& expected : {sceneFile, assets / "templates" / "Ball.json"})
        EXPECT_NE(std::find(files.begin(), files.end(), expected), files.end()) << expected;
    watch.Poll(0.1);
    EXPECT_EQ(watch.reloads(), 0) << "nothing changed";

    // A template the level uses changes: the level is loaded again with it.
    Json ball = Read(assets / "templates" / "Ball.json");
    ball["components"][0]["mass"] = 2.5;
    Rewrite(assets / "templates" / "Ball.json", ball.dump());
    watch.Poll(0.1);
    game.Frames(30);
    EXPECT_EQ(watch.reloads(), 1);
    EXPECT_FLOAT_EQ(BallMass(), 2.5f);

    // The scene file no longer validates: the running level stays and the problems show.
    const std::string goodScene = Files::ReadAll(sceneFile);
    Json scene = Json::parse(goodScene);
    scene["objects"].push_back({{"name", "Marker"}, {"components", {{{"type", "NoSuchComponent"}}}}});
    Rewrite(sceneFile, scene.dump());
    {
        LogCapture log;
        watch.Poll(0.1);
        game.Frames(2);
        EXPECT_EQ(watch.reloads(), 1);
        ASSERT_FALSE(watch.problems().empty());
        EXPECT_NE(watch.problems().front().find("NoSuchComponent"), std::string::npos) << watch.problems().front();
        EXPECT_TRUE(log.Contains("was not reloaded")) << log.Text();
        EXPECT_FLOAT_EQ(BallMass(), 2.5f) << "the level in play goes on";
        GameObject* overlay = Find("WatchProblems(Clone)");
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->activeSelf());
        EXPECT_NE(overlay->GetComponentInChildren<UIText>()->text().find("NoSuchComponent"), std::string::npos);
    }

    // Mended, with a new object: reloaded, the problems gone from the screen, the level kept.
    scene = Json::parse(goodScene);
    scene["objects"].push_back({{"name", "Marker"}});
    Rewrite(sceneFile, scene.dump());
    watch.Poll(0.1);
    game.Frames(2);
    EXPECT_EQ(watch.reloads(), 2);
    EXPECT_TRUE(watch.problems().empty());
    EXPECT_NE(Find("Marker"), nullptr);
    EXPECT_FALSE(Find("WatchProblems(Clone)")->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), storedLevel);
}

// A data asset that changes is read again into the same asset; one whose new text is refused
// leaves the asset as it was and the level in place.
TEST(SceneWatch, ReadsAChangedDataAssetInPlaceOrKeepsItWhenRefused) {
    LevelOnCopiedAssets level;
    GameHarness& game = level.game;
    ASSERT_TRUE(game.Start(kLevelScene));
    game.Frames(3);
    SceneWatch watch(0.0);
    watch.Poll(0.1);
    // The first data asset file the level uses.
    fs::path dataFile;
    for (const fs::path& f : watch.files())
        if (f.parent_path().filename() == "data") {
            dataFile = f;
            break;
        }
    ASSERT_FALSE(dataFile.empty());
    const std::string good = Files::ReadAll(dataFile);
    Json refused = Json::parse(good);
    refused["noSuchField"] = 1;
    Rewrite(dataFile, refused.dump());
    watch.Poll(0.1);
    EXPECT_EQ(watch.reloads(), 0);
    ASSERT_FALSE(watch.problems().empty());
    EXPECT_NE(watch.problems().front().find("noSuchField"), std::string::npos) << watch.problems().front();

    Rewrite(dataFile, good);
    watch.Poll(0.1);
    game.Frames(2);
    EXPECT_EQ(watch.reloads(), 1);
    EXPECT_TRUE(watch.problems().empty());
}

TEST(SceneWatch, IsForTheWindowOnly) {
    EXPECT_NE(ParseCommandLine({"--watch", "--headless"}).error.find("does not go with --headless"), std::string::npos);
    EXPECT_TRUE(ParseCommandLine({"--watch"}).options.watch);
}
