/*
 * Drives the flow from scene to scene according to the scene's role. Start enters SceneLoader,
 * which either starts a timed load or announces that the level has started. When the level ends,
 * the OnSceneEnd handler goes through LoadLevel, which loads directly or by the delayed,
 * asynchronous routine. Both paths ask SceneToLoad for the build index, and a negative answer
 * leaves the current scene in place.
 */
#include "flow/SceneSystem.h"

#include <algorithm>
#include <limits>

#include "flow/EventManager.h"
#include "flow/PreferenceManager.h"
#include "platform/Log.h"
#include "platform/loop/Time.h"
#include "platform/scenes/SceneManager.h"

BALLCHAIN_COMPONENT(SceneSystem);

void SceneSystem::Reflect(Fields<SceneSystem>& f) {
    f.Field("hasTutorial", &SceneSystem::hasTutorial)
        .Field("interstitialLoadingScene", &SceneSystem::interstitialLoadingScene)
        .Field("singleSceneGame", &SceneSystem::singleSceneGame)
        .Field("sceneType", &SceneSystem::sceneType);
}

void SceneSystem::Awake() {
    if (!instance) instance = this;
    // A level never starts frozen, whatever paused the one before it.
    if (sceneType == SceneTypes::Game) Time::setTimeScale(1.0f);
    SetEvents(true);
}

void SceneSystem::SetEvents(bool enable) {
    if (enable) {
        EventManager::OnSceneEnd.Add<&SceneSystem::SceneEndSceneSystem>(this);
    } else {
        EventManager::OnSceneEnd.Remove<&SceneSystem::SceneEndSceneSystem>(this);
    }
}

int SceneSystem::SceneToLoad() const {
    // A single-scene game never reads the stored level here, so this path needs no published
    // preference manager.
    if (singleSceneGame) return 2;
    const int level = PreferenceManager::CurrentLevel();
    // Indexes 0 and 1 belong to the logo and loading scenes. With 5 scenes in the build, 3 are
    // levels: numbers 1, 2 and 3 give indexes 2, 3 and 4, and number 4 wraps round to 2.
    const int levelScenes = SceneManager::sceneCountInBuildSettings() - 2;
    if (levelScenes < 1) {
        Log::Error("cannot choose a level scene: the build list holds no level scene (it needs at least 3 scenes)");
        return -1;
    }
    // C++ % truncates like the level formula expects: the sign follows level - 1.
    return 2 + ((level - 1) % levelScenes);
}

void SceneSystem::Audit(std::vector<std::string>& problems) const {
    // Only the two scenes that lead on to a level are checked; a level scene passes whatever the
    // count.
    if (sceneType != SceneTypes::Logo && sceneType != SceneTypes::Loading) return;
    const int scenes = SceneManager::sceneCountInBuildSettings();
    if (scenes > 2) return;
    problems.push_back("the build list holds " + std::to_string(scenes) +
                       " scene(s); after the logo and the loading scene the flow needs a level scene");
}

int SceneSystem::NextLevel(int level) {
    // Adding one is safe from overflow only below the largest int. At 2147483647 with 3 level
    // scenes the result is 2147483645, which selects the same scene as 2147483648 would.
    if (level < std::numeric_limits<int>::max()) return level + 1;
    const bool single = instance && instance->singleSceneGame;
    // The floor of 1 keeps the subtraction below from raising the number when the build has no
    // level scene.
    const int levelScenes = single ? 1 : std::max(1, SceneManager::sceneCountInBuildSettings() - 2);
    // level + 1 - levelScenes, without passing the largest int on the way.
    return level - (levelScenes - 1);
}

void SceneSystem::LoadLevel() {
    if (interstitialLoadingScene) {
        StartCoroutine(LoadGameScene());
        return;
    }
    const int scene = SceneToLoad();
    if (scene >= 0) SceneManager::LoadScene(scene);
}

void SceneSystem::SceneLoader() {
    switch (sceneType) {
        case SceneTypes::Logo:
            StartCoroutine(LoadLoadingScene());
            break;
        case SceneTypes::Loading:
            StartCoroutine(LoadGameScene());
            break;
        case SceneTypes::Game:
            // CurrentLevel throws when no manager has been published, so the check guards the log
            // line alone; the start event is raised either way.
            if (PreferenceManager::IsPublished())
                Log::Info("level " + std::to_string(PreferenceManager::CurrentLevel()) + " starts");
            EventManager::SceneStartEvent();
            break;
        default:
            break;
    }
}

Routine SceneSystem::LoadLoadingScene() {
    co_await WaitForSeconds(logoSeconds);
    SceneManager::LoadScene(1);
}

Routine SceneSystem::LoadGameScene() {
    co_await WaitForSeconds(0.5f);
    // Chosen after the wait, so a level number stored during that half second still counts.
    const int scene = SceneToLoad();
    if (scene < 0) co_return;
    AsyncOperation load = SceneManager::LoadSceneAsync(scene);
    while (load.progress() < 1.0f) {
        if (load.failed()) co_return;  // the engine has logged why; nothing will arrive
        loadingProgress = load.progress();
        // Yields once per frame, so the game keeps running and LoadingProgress() can be polled
        // while the scene loads.
        co_await EndOfFrame();
    }
}
