/*
 * Requests the scene at the active build index plus one, so scene 2 leads to 3.
 */
#include "util/TestSceneLoader.h"

#include "platform/scenes/Reflection.h"
#include "platform/scenes/Scene.h"
#include "platform/scenes/SceneManager.h"

BALLCHAIN_COMPONENT(TestSceneLoader);

void TestSceneLoader::LoadNextScene() { SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex() + 1); }
