#include "platform/Reflection.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "util/Singletons.h"

BALLCHAIN_COMPONENT(TestSceneLoader);

void TestSceneLoader::LoadNextScene() { SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex() + 1); }
