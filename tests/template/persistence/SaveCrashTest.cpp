// A save killed at any point must leave the stored file whole: holding the value before the
// save or the value of the save, never a damaged file that the next load would delete.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "SaveableFixture.h"
#include "persistence/Resource.h"
#include "platform/Log.h"

using MorvGames::SaveSystem::Resource;

namespace {
constexpr int kRounds = 300;

// Saves ever larger amounts, reporting each finished save through `report`, until killed.
[[noreturn]] void SaveForever(Resource& coins, std::int32_t from, int report) {
    for (std::int32_t v = from;; ++v) {
        coins.SetAmount(v);
        if (::write(report, &v, sizeof v) != sizeof v) ::_exit(1);
    }
}

// The last value the child reported as saved, or `before` when it reported none.
std::int32_t LastReported(int fd, std::int32_t before) {
    std::int32_t value = before, got = 0;
    while (::read(fd, &got, sizeof got) == sizeof got) value = got;
    return value;
}

// Microseconds one save takes here, so that the kills spread over whole saves.
long SaveMicroseconds(Resource& coins) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) coins.SetAmount(coins.Amount());
    auto spent = std::chrono::steady_clock::now() - start;
    return std::max<long>(1, std::chrono::duration_cast<std::chrono::microseconds>(spent).count() / 20);
}
}  // namespace

using SaveCrash = SaveableFixture;

TEST_F(SaveCrash, KilledSavesLeaveTheOldOrTheNewValue) {
    WriteAssetFile("Coins", R"("minimum": 0, "amount": 0)", "Resource");
    const long saveTime = SaveMicroseconds(Asset<Resource>("Coins"));
    // A fresh seed each run, printed with any failure; BALLCHAIN_TEST_SEED replays one.
    const char* given = std::getenv("BALLCHAIN_TEST_SEED");
    const auto seed =
        given && *given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (replay with BALLCHAIN_TEST_SEED=" + std::to_string(seed) + ")");
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, 3 * saveTime);
    RecordProperty("seed", std::to_string(seed));

    std::int32_t stored = 0;
    int killedMidSave = 0;
    for (int round = 0; round < kRounds; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            SaveForever(Asset<Resource>("Coins"), stored + 1, pipeFds[1]);  // the asset of this run
        }
        ::close(pipeFds[1]);
        // The child's first save is slow (its memory is being copied); kill in the steady loop.
        std::int32_t first = 0;
        ASSERT_EQ(::read(pipeFds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::int32_t reported = LastReported(pipeFds[0], first);
        ::close(pipeFds[0]);

        LogCapture log;
        NextRun();
        const std::int32_t loaded = Asset<Resource>("Coins").Amount();
        ASSERT_EQ(log.Count(LogLevel::Warning), 0) << "round " << round << ", seed " << seed << "\n" << log.Text();
        ASSERT_TRUE(loaded == reported || loaded == reported + 1)
            << "round " << round << ": loaded " << loaded << " after saving " << reported << ", seed " << seed;
        killedMidSave += loaded == reported;
        stored = loaded;
    }
    RecordProperty("saves finished", stored);
    RecordProperty("rounds ending before a save finished", killedMidSave);
    // No plain file is ever written; a save cut short at most leaves its unfinished encrypted
    // replacement, which the next save removes, so kills never pile up files.
    EXPECT_LE(DataFiles().size(), 2u);
}
