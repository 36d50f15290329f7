/*
 * Gives game code static access to the build list, the active scene and scene loads. Load calls
 * just pass a request to SceneLoading, so the current scene is still in place when they return.
 */
#include "platform/scenes/SceneManager.h"

#include <filesystem>

#include "platform/loop/Engine.h"
#include "platform/scenes/AssetDatabase.h"
#include "platform/scenes/internal/SceneLoading.h"

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(AssetDatabase::BuildList().size()); }

void SceneManager::LoadScene(int buildIndex) { SceneLoading::RequestSync(buildIndex); }

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex) { return SceneLoading::RequestAsync(buildIndex); }

Scene& SceneManager::GetActiveScene() { return Engine::ActiveScene(); }

std::string SceneManager::SceneNameAt(int buildIndex) {
    const auto& list = AssetDatabase::BuildList();
    // Taken from the file path alone, so a "name" inside the scene file is not considered.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return "";
    return std::filesystem::path(list[static_cast<std::size_t>(buildIndex)]).stem().string();
}
