#include "ui/SceneCanvasManager.h"

#include "util/TestSceneLoader.h"

BALLCHAIN_COMPONENT(SceneCanvasManager);

void SceneCanvasManager::Reflect(Fields<SceneCanvasManager>& f) {
    f.Field("nextButton", &SceneCanvasManager::nextButton);
}

void SceneCanvasManager::Start() {
    if (!nextButton) return;
    // The listener uses nothing of this component, so it may outlive it with the button.
    nextButton->onClick.AddListener([] {
        if (TestSceneLoader* loader = TestSceneLoader::Instance()) loader->LoadNextScene();
    });
}
