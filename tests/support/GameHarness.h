#pragma once
#include <filesystem>
#include <string>

#include "support/EventRecorder.h"
#include "support/TempDir.h"

/// A test context that makes each game test a short story: a fresh engine, a private data
/// folder, a seeded generator, an asset folder (the game's own or a fixture), frames stepped
/// with scripted input, and every raised event recorded.
///
///     GameHarness game;
///     game.Start(2);              // load build index 2 of the game's assets
///     game.Hold(); game.Seconds(1.5); game.Release();
///     EXPECT_EQ(game.events.Count("OnBallDeath"), 0);
class GameHarness {
public:
    /// Uses the game's own assets unless `assetRoot` is given (e.g. a fixture folder).
    explicit GameHarness(const std::filesystem::path& assetRoot = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    /// Loads the build list and data assets, then scene `buildIndex` as the first scene.
    bool Start(int buildIndex = 0);

    /// Steps `count` frames of `dt` seconds.
    void Frames(int count, double dt = 0.02);
    /// Steps frames of `dt` until `seconds` of real time have passed.
    void Seconds(double seconds, double dt = 0.02);

    void Hold(float x = 270, float y = 480);
    void Release(float x = 270, float y = 480);

    const std::filesystem::path& dataDir() const { return data_.path(); }
    /// Writes a file below a private asset folder (for fixtures made in the test itself) and
    /// makes that folder the asset root.
    void WriteAsset(const std::string& relativePath, const std::string& text);

    EventRecorder events;

private:
    TempDir data_;
    TempDir assets_;
    bool ownAssets_ = false;
};
