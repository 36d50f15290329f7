/*
 * Checks through the game harness who holds the instance pointer of the singleton bases when
 * several copies are made. The tests add components, run a frame so that pending destruction takes
 * effect, then compare Instance() with the addresses they kept. The last test does the same across
 * scene loads from written asset files.
 */
#include <gtest/gtest.h>

#include "platform/objects/GameObject.h"
#include "platform/scenes/Reflection.h"
#include "platform/scenes/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/scenes/SceneObjects.h"
#include "support/GameHarness.h"
#include "util/Singletons.h"
#include "util/TestSceneLoader.h"

namespace {
class Audio final : public MorvGames::Utils::Singleton<Audio> {};
class Music final : public MorvGames::Utils::Singleton<Music> {};
class Latest final : public MorvGames::Utils::StaticInstance<Latest> {};
}  // namespace

TEST(Singletons, ASecondLiveCopyDestroysItselfAndTheFirstStays) {
    GameHarness game;
    Audio& first = GameObject::Create("A1").AddComponent<Audio>();
    GameObject& second = GameObject::Create("A2");
    second.AddComponent<Audio>();
    // Taken before the frame because the reference may not be used once its object is gone; the
    // handle can still be asked and then reads false.
    Ref<GameObject> secondHandle(second);
    game.Frames(1);
    EXPECT_FALSE(secondHandle);
    EXPECT_EQ(Audio::Instance(), &first);

    Music& music = GameObject::Create("M").AddComponent<Music>();
    EXPECT_EQ(Music::Instance(), &music) << "each class keeps its own instance";

    Destroy(first.gameObject());
    game.Frames(1);
    EXPECT_EQ(Audio::Instance(), nullptr);
    Audio& third = GameObject::Create("A3").AddComponent<Audio>();
    EXPECT_EQ(Audio::Instance(), &third);
}

TEST(Singletons, StaticInstanceRegistersTheMostRecentObject) {
    GameHarness game;
    GameObject::Create("L1").AddComponent<Latest>();
    // Both objects are live and no frame runs before the check, so registration has to happen
    // within AddComponent.
    Latest& second = GameObject::Create("L2").AddComponent<Latest>();
    EXPECT_EQ(Latest::Instance(), &second);
}

TEST(Singletons, APersistentLoaderSurvivesLoadsAndItsCopyInTheNextSceneGoes) {
    GameHarness game;
    game.WriteAsset("build.json", R"({"scenes": ["a.json", "b.json", "c.json"]})");
    const std::string scene = R"({"objects": [{"name": "Loader", "components": [{"type": "TestSceneLoader"}]}]})";
    game.WriteAsset("a.json", scene);
    game.WriteAsset("b.json", scene);
    game.WriteAsset("c.json", scene);
    ASSERT_TRUE(game.Start(0));
    TestSceneLoader* loader = TestSceneLoader::Instance();
    ASSERT_NE(loader, nullptr);
    // Comparing pointers shows only that the address is unchanged; the handle shows that the
    // object behind it still lives.
    Ref<TestSceneLoader> handle(loader);

    loader->LoadNextScene();
    game.Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_TRUE(handle);
    EXPECT_EQ(TestSceneLoader::Instance(), loader);
    EXPECT_EQ(FindObjectsOfType<TestSceneLoader>().size(), 1u) << "the copy in the new scene destroyed itself";

    // Build indices run from 0 to 2: this load goes from 1 to 2, so the next has no scene 3.
    loader->LoadNextScene();
    game.Frames(1);
    loader->LoadNextScene();  // past the last scene: refused, nothing wraps around
    game.Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 2);
}
