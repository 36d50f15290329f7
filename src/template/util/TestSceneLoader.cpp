/*
 * Steps from the active scene to the next in the build list, optionally starting over.
 */
#include "util/TestSceneLoader.h"

#include "platform/scenes/Scene.h"
#include "platform/scenes/SceneManager.h"

BALLCHAIN_COMPONENT(TestSceneLoader);

void TestSceneLoader::Reflect(Fields<TestSceneLoader>& f) { f.Field("wrapAround", &TestSceneLoader::wrapAround); }

void TestSceneLoader::LoadNextScene() {
    int next = SceneManager::GetActiveScene().buildIndex() + 1;
    // With 4 scenes, index 3 gives next = 4, which wraps to 0.
    if (wrapAround && next >= SceneManager::sceneCountInBuildSettings()) next = 0;
    SceneManager::LoadScene(next);
}
