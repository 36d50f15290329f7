#include "platform/app/GameStartup.h"

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/app/TraceFile.h"
#include "platform/files/PlayerPrefs.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/Application.h"
#include "platform/loop/Engine.h"
#include "platform/scenes/AssetDatabase.h"
#include "platform/scenes/SceneObjects.h"

namespace {
// The rate overlay (templates/FpsOverlay.json) lives beside the scenes for the whole run, so
// every scene shows it. Without its template the game still runs.
void ShowRateCounter() {
    try {
        GameObject& overlay = Instantiate(AssetDatabase::Template("FpsOverlay"));
        DontDestroyOnLoad(overlay);
    } catch (const std::exception& e) {
        Log::Error(std::string("--fps: cannot show the rate counter: ") + e.what());
    }
}
}  // namespace

bool StartGame(const AppOptions& options) {
    Log::SetEcho(!options.quiet);
    if (options.dataDir) Application::SetPersistentDataPath(*options.dataDir);
    if (options.assetDir) AssetDatabase::SetRoot(*options.assetDir);
    if (options.seed) Random::InitState(*options.seed);
    InputFeed::SetScreenSize(options.width, options.height);

    std::string error;
    if (options.traceFile && !TraceFile::Open(*options.traceFile, error)) {
        Log::Error(error);
        return false;
    }
    if (!AssetDatabase::LoadBuildList(error, options.buildList)) {
        Log::Error(error);
        return false;
    }
    std::vector<std::string> errors;
    if (!AssetDatabase::LoadDataAssets(errors)) {
        for (const std::string& e : errors) Log::Error(e);
        return false;
    }
    if (options.level) {
        // Stored the same way the level flow stores it, so the run starts at that level.
        PlayerPrefs::SetInt("CurrentLevel", *options.level);
        PlayerPrefs::Save();
        Log::Info("level number set to " + std::to_string(*options.level));
    }
    Log::Info("data folder: " + Application::persistentDataPath().string());
    if (!Engine::Start(options.startScene)) return false;
    if (options.fps) ShowRateCounter();
    return true;
}

void StopGame() {
    Engine::Quit();
    PlayerPrefs::Save();
    TraceFile::Close();
}
