/*
 * Checks that stored preferences survive through a file in the persistent data folder, and that
 * seeded random draws repeat. A preference is changed in memory first and reaches the file when
 * the engine steps, so the tests step before looking for it. Each storage test points the
 * application at its own temporary folder.
 */
#include "platform/files/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/files/Files.h"
#include "platform/loop/Application.h"
#include "platform/loop/Engine.h"
#include "support/TempDir.h"

TEST(PlayerPrefs, ValuesPersistThroughTheStoreFileAtTheEndOfTheFrame) {
    TempDir dir;
    Application::SetPersistentDataPath(dir.path());
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 1);
    PlayerPrefs::SetInt("CurrentLevel", 4);
    EXPECT_FALSE(Files::Exists(dir / "prefs.json")) << "written at the end of the frame, not per call";
    Engine::Step(0.02);
    ASSERT_TRUE(Files::Exists(dir / "prefs.json"));

    // Rereading the store means the 4 below has to come from the file, not from the value set in
    // memory.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 4);
    EXPECT_EQ(PlayerPrefs::GetString("CurrentLevel", "none"), "none") << "a value of another type reads as the default";
    Engine::Reset();
}

TEST(PlayerPrefs, ADamagedStoreIsSetAsideAndTheGameStartsFromDefaults) {
    TempDir dir;
    std::ofstream(dir / "prefs.json") << "{\"CurrentLevel\": 3,";  // cut off mid-write by an older version
    // The capture must exist before the store is first read, or the warning would be missed.
    LogCapture log;
    Application::SetPersistentDataPath(dir.path());
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "unreadable"), 1) << log.Text();
    EXPECT_TRUE(Files::Exists(dir.path() / "prefs.json.damaged")) << "kept for inspection, not lost";
}

TEST(Random, ASeedReplaysTheSameDrawsAndIntegerRangesExcludeTheirTop) {
    Random::InitState(7);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 3));
    // Seeding again restarts the sequence, so draw i must equal first[i].
    Random::InitState(7);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 3), first[static_cast<std::size_t>(i)]);
    for (int v : first) EXPECT_TRUE(v >= 0 && v < 3);
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower bound";
}
