#pragma once
#include "flow/SceneTypes.h"
#include "platform/loop/Routine.h"
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"

/// The scene's role in the flow: the logo scene moves on to the loading scene, the loading scene
/// loads the level the stored level number selects, a level scene announces its start and loads
/// the next level (or the same one) when the level ends.
class SceneSystem final : public Component {
public:
    static void Reflect(Fields<SceneSystem>& f);
    static inline Ref<SceneSystem> instance;
    /// How long the logo scene shows before the loading scene (a playable ad shortens it).
    static inline float logoSeconds = 1.0f;

    bool hasTutorial = false;
    bool interstitialLoadingScene = false;
    bool singleSceneGame = false;
    SceneTypes sceneType = SceneTypes::None;

    /// Handler on OnSceneEnd: loads the level scene for the stored level number.
    void SceneEndSceneSystem() { LoadLevel(); }
    /// Reloads the level scene for the stored level number.
    void RestartGame() { LoadLevel(); }

    /// Build index of the level scene for the stored level number; -1 (logged) when the build
    /// list has no level scene.
    int SceneToLoad() const;
    /// The level number after `level`, which the next-level button stores: one more. At the
    /// largest int it goes one cycle of level scenes back instead, to the number that selects the
    /// scene one more would have; with a single level scene (or the published scene flow's
    /// `singleSceneGame`) it stays.
    static int NextLevel(int level);
    float LoadingProgress() const { return loadingProgress; }
    /// The logo and the loading scene lead on to a level scene: in a build list without one after
    /// them (fewer than 3 scenes) the flow would stop at loading.
    void Audit(std::vector<std::string>& problems) const override;

protected:
    void Awake() override;
    void Start() override { SceneLoader(); }
    void OnDisable() override { SetEvents(false); }

private:
    void LoadLevel();
    void SceneLoader();
    void SetEvents(bool enable);
    Routine LoadLoadingScene();
    Routine LoadGameScene();

    float loadingProgress = 0.0f;
};
