/*
 * Runs PlayerPrefs against a prefs.json in a temporary folder and checks what reaches the disk,
 * what is read back and what happens to a store that is damaged or cannot be written. A test
 * points the persistent data path at its folder, reads or sets values, and lets a frame step or
 * Save write them. The path, the preferences and the engine are shared by the whole process, so
 * each test sets the path for itself. One test covers seeded draws from Random instead.
 */
#include "platform/files/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/files/Files.h"
#include "platform/loop/Application.h"
#include "platform/loop/Engine.h"
#include "support/FolderFaults.h"
#include "support/TempDir.h"

TEST(PlayerPrefs, ValuesPersistThroughTheStoreFileAtTheEndOfTheFrame) {
    TempDir dir;
    Application::SetPersistentDataPath(dir.path());
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 1);
    PlayerPrefs::SetInt("CurrentLevel", 4);
    EXPECT_FALSE(Files::Exists(dir / "prefs.json")) << "written at the end of the frame, not per call";
    // The step ends a frame, and that is when the pending value goes to disk.
    Engine::Step(0.02);
    ASSERT_TRUE(Files::Exists(dir / "prefs.json"));

    // Without the reload the 4 could come from memory and would prove nothing about the file.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 4);
    EXPECT_EQ(PlayerPrefs::GetString("CurrentLevel", "none"), "none") << "a value of another type reads as the default";
    Engine::Reset();
}

TEST(PlayerPrefs, ADamagedStoreIsSetAsideAndTheGameStartsFromDefaults) {
    TempDir dir;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the store is looked at.
    std::ofstream(dir / "prefs.json") << "{\"CurrentLevel\": 3,";  // cut off mid-write by an older version
    // The capture starts before the path is set, so the warning is counted whichever of the next
    // calls logs it.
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
    // The same seed again must restart the sequence from its first draw, however many draws came
    // in between.
    Random::InitState(7);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 3), first[static_cast<std::size_t>(i)]);
    // With a top of 3 left out, the draws can only be 0, 1 or 2.
    for (int v : first) EXPECT_TRUE(v >= 0 && v < 3);
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower bound";
}

// A second damaged store must not replace the first one set aside.
// Damage the plain parser took for a store: text after a NUL character, and a file far longer
// than any store (refused before it is read).
TEST(PlayerPrefs, ATextWithANulOrPastTheSizeCapIsSetAside) {
    // The explicit length keeps the NUL in the string: 19 characters of sound JSON, the NUL, then
    // five more make 25. Without it the text would end at the NUL and be a valid store. The second
    // text is valid JSON too, and only its padding of 2 << 20 = 2,097,152 spaces makes it too
    // long.
    for (const std::string& damaged : {std::string("{\"CurrentLevel\": 3}\0garbage", 25),
                                       "{\"CurrentLevel\": 3, \"pad\": \"" + std::string(2 << 20, ' ') + "\"}"}) {
        TempDir dir;
        Files::WriteAtomically(dir / "prefs.json", damaged);
        LogCapture log;
        Application::SetPersistentDataPath(dir.path());
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, "unreadable"), 1) << log.Text().substr(0, 400);
        // The copy set aside must match byte for byte, with what follows the NUL and all the
        // padding.
        EXPECT_EQ(Files::ReadAll(dir / "prefs.json.damaged"), damaged);
    }
}

// A level number that is no integer was read silently as level 1: now it is said, the file is
// kept aside as it was, and the store is written again with the values that are sound.
TEST(PlayerPrefs, AValueOfTheWrongTypeIsDamageNotSilence) {
    // Each text is valid JSON, so the file parses and only the type or range of the value is
    // wrong. The last number is 2^64, one more than an unsigned 64-bit integer can hold.
    for (const char* value : {"\"5\"", "3.7", "true", "null", "[5]", "18446744073709551616"}) {
        SCOPED_TRACE(value);
        TempDir dir;
        const std::string stored = std::string(R"({"Muted": 1, "CurrentLevel": )") + value + "}";
        Files::WriteAtomically(dir / "prefs.json", stored);
        LogCapture log;
        Application::SetPersistentDataPath(dir.path());
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 1);
        // The second read must give the default again without a second warning, which the count of
        // 1 below checks.
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, std::string("'CurrentLevel' holds ")), 1) << log.Text();
        EXPECT_EQ(Files::ReadAll(dir / "prefs.json.damaged"), stored);
        // Saving and then reloading shows what the rewritten file holds: Muted is still there and
        // the bad key is gone, not stored as its default.
        PlayerPrefs::Save();
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("Muted", 0), 1) << "the sound values are kept";
        EXPECT_FALSE(PlayerPrefs::HasKey("CurrentLevel"));
    }
}

TEST(PlayerPrefs, EveryDamagedStoreIsKeptUnderANameOfItsOwn) {
    TempDir dir;
    LogCapture log;
    // The first text is cut off; the second is complete, but 1e999 is beyond the range of a
    // double.
    for (const char* damaged : {"{\"CurrentLevel\": 3,", "[1e999]"}) {
        Files::WriteAtomically(dir / "prefs.json", damaged);
        // The path is the same in both rounds, yet setting it again must make the store be read
        // afresh, or the second damage would go unseen.
        Application::SetPersistentDataPath(dir.path());
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 1);
    }
    EXPECT_EQ(Files::ReadAll(dir / "prefs.json.damaged"), "{\"CurrentLevel\": 3,");
    EXPECT_EQ(Files::ReadAll(dir / "prefs.json.damaged.2"), "[1e999]");
    EXPECT_EQ(log.Count(LogLevel::Warning, "prefs.json.damaged.2"), 1) << log.Text();
}

namespace {
// A store the game cannot write: made here; returns why not when it cannot be made.
struct StoreFault {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // An empty result means the fault is in place. Whatever keeps it in place is handed over in
    // `undo`, so the fault lasts until the caller lets that pointer go.
    std::function<std::string(const std::filesystem::path& folder, std::shared_ptr<void>& undo)> apply;
};

const StoreFault kStoreFaults[] = {
    {"ReadOnlyFolder",
     [](const std::filesystem::path& folder, std::shared_ptr<void>& undo) {
         auto readOnly = std::make_shared<ReadOnlyFolder>(folder);
         // A shared_ptr<void> remembers how to destroy the object it was made from, so resetting
         // it runs the destructor of the real type.
         undo = readOnly;
         return readOnly->held() ? std::string() : readOnly->refusal();
     }},
    {"FullDisk",
     [](const std::filesystem::path&, std::shared_ptr<void>& undo) {
         // This fault brings a disk of its own, so the test's folder is not used.
         auto disk = std::make_shared<SmallDisk>();
         undo = disk;
         if (!disk->mounted()) return disk->refusal();
         // The order matters: the store is written while there is room, the path is moved to the
         // small disk, and only then is the disk filled.
         Files::WriteAtomically(*disk / "prefs.json", R"({"CurrentLevel": 2})");
         Application::SetPersistentDataPath(disk->path());
         disk->Fill();
         return std::string();
     }},
    {"FolderInItsPlace",
     [](const std::filesystem::path& folder, std::shared_ptr<void>&) {
         // The file has to go first, since a directory cannot be created under a name that a file
         // holds.
         std::filesystem::remove(folder / "prefs.json");
         std::filesystem::create_directory(folder / "prefs.json");
         return std::string();
     }},
};
}  // namespace

// Runs once for each entry of kStoreFaults.
class PlayerPrefsFaults : public testing::TestWithParam<StoreFault> {};

// Every frame tried to save and logged a line (123 lines in 2 s); now the game says so once,
// plays on with the values in memory, and the stored file keeps what it had.
TEST_P(PlayerPrefsFaults, AStoreThatCannotBeWrittenIsReportedOnceAndKept) {
    TempDir dir;
    Files::WriteAtomically(dir / "prefs.json", R"({"CurrentLevel": 2})");
    Application::SetPersistentDataPath(dir.path());
    std::shared_ptr<void> undo;
    // A machine that cannot produce the fault skips the test and gives the reason, rather than
    // failing it.
    if (std::string refusal = GetParam().apply(dir.path(), undo); !refusal.empty()) GTEST_SKIP() << refusal;
    // Asked back from Application because FullDisk moves the path away from `dir`.
    const auto store = Application::persistentDataPath() / "prefs.json";
    // False for FolderInItsPlace, where there is no stored text to compare at the end, only a
    // directory that must still stand.
    const bool wasFile = std::filesystem::is_regular_file(store);
    LogCapture log;
    PlayerPrefs::Reload();
    // Differs from the stored 2, so there is something to save and memory can be told from the
    // file.
    PlayerPrefs::SetInt("CurrentLevel", 7);
    // 120 frames of 1/60 s are two seconds of play; a warning for each failed frame would go far
    // past the limit of 2 below.
    for (int frame = 0; frame < 120; ++frame) Engine::Step(1.0 / 60);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 7) << "the game plays on with the value in memory";
    EXPECT_LE(log.Count(LogLevel::Warning, "preference"), 2) << log.Text();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
    if (wasFile) {
        EXPECT_EQ(Files::ReadAll(store), R"({"CurrentLevel": 2})");
    } else {
        EXPECT_TRUE(std::filesystem::is_directory(store));
    }
    Engine::Reset();
    // Lifts the fault before the path returns to `dir`, which is needed after FullDisk left it on
    // the small disk.
    undo.reset();
    Application::SetPersistentDataPath(dir.path());
}

// The last argument names each run after its fault, as in
// Faults/PlayerPrefsFaults.AStoreThatCannotBeWrittenIsReportedOnceAndKept/FullDisk.
INSTANTIATE_TEST_SUITE_P(Faults, PlayerPrefsFaults, testing::ValuesIn(kStoreFaults),
                         [](const testing::TestParamInfo<StoreFault>& param) { return std::string(param.param.name); });

TEST(PlayerPrefs, TheStoreIsTheOwnersOnly) {
    TempDir dir;
    Application::SetPersistentDataPath(dir.path());
    PlayerPrefs::SetInt("CurrentLevel", 3);
    PlayerPrefs::Save();
    // The mask keeps the nine permission bits and drops set-id and sticky bits; what remains must
    // be 0600.
    EXPECT_EQ(std::filesystem::status(dir / "prefs.json").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}
