/*
 * Prepares the engine's global state for one test and resets it afterwards. Start loads the build
 * list, then the data assets, then the scene, and logs the reason when either list fails; after
 * that Frames and Seconds step the engine while Hold and Release feed pointer 0. The state is
 * reached through static calls, so two harnesses alive at once would disturb each other.
 */
#include "support/GameHarness.h"

#include <fstream>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/Application.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/scenes/AssetDatabase.h"

GameHarness::GameHarness(const std::filesystem::path& assetRoot) {
    Engine::Reset();
    Log::SetEcho(false);
    Application::SetPersistentDataPath(data_.path());
    AssetDatabase::SetRoot(assetRoot.empty() ? std::filesystem::path(BALLCHAIN_ASSET_DIR) : assetRoot);
    Random::InitState(1);
    InputFeed::SetScreenSize(540, 960);
}

GameHarness::~GameHarness() {
    Engine::Reset();
    AssetDatabase::SetRoot(BALLCHAIN_ASSET_DIR);
    Log::SetEcho(true);
}

bool GameHarness::Start(int buildIndex) {
    std::string error;
    if (!AssetDatabase::LoadBuildList(error)) {
        Log::Error(error);
        return false;
    }
    std::vector<std::string> errors;
    if (!AssetDatabase::LoadDataAssets(errors)) {
        for (const auto& e : errors) Log::Error(e);
        return false;
    }
    return Engine::Start(buildIndex);
}

void GameHarness::Frames(int count, double dt) {
    for (int i = 0; i < count; ++i) Engine::Step(dt);
}

void GameHarness::Seconds(double seconds, double dt) {
    // The small margin absorbs rounding: a clock that lands just below the target would otherwise
    // cost one more frame.
    const double end = Time::unscaledTime() + seconds - 1e-9;
    while (Time::unscaledTime() < end) Engine::Step(dt);
}

void GameHarness::Hold(float x, float y) { InputFeed::PointerDown(0, x, y); }
void GameHarness::Release(float x, float y) { InputFeed::PointerUp(0, x, y); }

void GameHarness::WriteAsset(const std::string& relativePath, const std::string& text) {
    // The first write moves the asset root to the private folder, which starts empty, so
    // everything Start loads must be written there too.
    if (!ownAssets_) {
        ownAssets_ = true;
        AssetDatabase::SetRoot(assets_.path());
    }
    const auto file = assets_.path() / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}
