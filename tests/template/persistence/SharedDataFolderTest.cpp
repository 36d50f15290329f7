// Several copies of the game on one data folder, as real processes: one writes at a time, the
// others play on without writing, and every file left verifies.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "persistence/Saveable.h"
#include "support/Command.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {
constexpr int kCopies = 6;
constexpr int kRounds = 3;
constexpr double kGameSeconds = 20;

std::string Quote(const fs::path& path) { return ShellQuote(path.string()); }

// A tap every tenth of a second: each adds 5 to the demo's saved resource, and saves it.
void WriteTaps(const fs::path& script) {
    std::ofstream out(script);
    for (int i = 1; i < kGameSeconds * 10; ++i) out << "tap " << i / 10.0 << " 270 500\n";
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct Tally {
    int files = 0, failures = 0, setAsides = 0, copiesNotKept = 0;
};
}  // namespace

TEST(SharedDataFolder, CopiesOnOneFolderNeverDamageASave) {
    TempDir dir;
    const fs::path data = dir / "data", taps = dir / "taps.txt";
    WriteTaps(taps);
    const std::string game = std::string(BALLCHAIN_BINARY_DIR) + "/src/ballchain";
    Tally tally;
    for (int round = 0; round < kRounds; ++round) {
        // All copies at once, each logging to a file of its own.
        std::string command;
        for (int copy = 0; copy < kCopies; ++copy) {
            const fs::path log = dir / ("copy" + std::to_string(copy) + ".log");
            command += game + " --headless --demo level-increaser --input " + Quote(taps) + " --seconds " +
                       std::to_string(kGameSeconds) + " --data-dir " + Quote(data) + " > " + Quote(log) + " 2>&1 & ";
        }
        ASSERT_EQ(RunCommand(command + "wait").exitCode, 0);
        for (int copy = 0; copy < kCopies; ++copy) {
            const std::string log = RunCommand("cat " + Quote(dir / ("copy" + std::to_string(copy) + ".log"))).output;
            EXPECT_FALSE(Has(log, "Cannot save")) << log;
            EXPECT_FALSE(Has(log, "error:")) << log;
            tally.copiesNotKept += Has(log, "its progress is not kept");
        }

        for (const auto& entry : fs::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            ++tally.files;
            tally.setAsides += Has(name, ".replaced") || Has(name, ".toolong");
            EXPECT_FALSE(name.rfind("temp", 0) == 0 || Has(name, ".tmp")) << name << ": a temporary file is left";
            const CommandResult verify =
                RunCommand(std::string(BALLCHAIN_SAVE_TOOL) + " verify " + Quote(entry.path()) + " 2>&1");
            tally.failures += verify.exitCode != 0;
            EXPECT_EQ(verify.exitCode, 0) << verify.output;
            if (Has(verify.output, ": ok")) {
                const CommandResult show =
                    RunCommand(std::string(BALLCHAIN_SAVE_TOOL) + " show " + Quote(entry.path()));
                EXPECT_TRUE(Has(show.output, "record of 4 bytes")) << show.output;
            }
        }
    }
    RecordProperty("copies", kCopies);
    RecordProperty("rounds", kRounds);
    RecordProperty("files checked", tally.files);
    RecordProperty("failures", tally.failures);
    RecordProperty("set-asides", tally.setAsides);
    RecordProperty("copies told their progress is not kept", tally.copiesNotKept);
    // A copy writes only after reading back what the writer before it stored, so no save is ever
    // found replaced behind a copy's back.
    EXPECT_EQ(tally.setAsides, 0);
    EXPECT_GT(tally.copiesNotKept, 0) << "copies started together overlap";
    std::printf("copies %d, rounds %d, files checked %d, failures %d, set-asides %d, copies not kept %d\n", kCopies,
                kRounds, tally.files, tally.failures, tally.setAsides, tally.copiesNotKept);
}

// While another copy holds the folder, the player is told so (on screen by the notice template,
// and in the log), and the run stores nothing; the next run, alone, says nothing of the kind.
TEST(SharedDataFolder, ACopyThatKeepsNoProgressSaysSoOnScreen) {
    TempDir dir;
    const fs::path data = dir / "data", taps = dir / "taps.txt";
    fs::create_directory(data);
    std::ofstream(taps) << "tap 0.5 270 500\n";
    const std::string run = std::string(BALLCHAIN_BINARY_DIR) +
                            "/src/ballchain --headless --demo level-increaser --input " + Quote(taps) +
                            " --seconds 1 --data-dir " + Quote(data) + " 2>&1";
    {
        const int other = ::open(data.c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_EQ(::flock(other, LOCK_EX), 0);
        const CommandResult locked = RunCommand(run);
        ::close(other);
        EXPECT_EQ(locked.exitCode, 0) << locked.output;
        EXPECT_TRUE(Has(locked.output, "its progress is not kept")) << locked.output;
        EXPECT_FALSE(Has(locked.output, "ProgressNotice")) << "the notice template loads\n" << locked.output;
        for (const auto& entry : fs::directory_iterator(data))
            EXPECT_EQ(entry.path().filename(), "analytics.jsonl") << "only analytics are appended";
    }
    const CommandResult alone = RunCommand(run);
    EXPECT_FALSE(Has(alone.output, "not kept")) << alone.output;
    const fs::path stored = data / MorvGames::SaveSystem::Saveable::FileNameFor("DemoLevel");
    EXPECT_TRUE(Has(RunCommand(std::string(BALLCHAIN_SAVE_TOOL) + " show " + Quote(stored)).output, "amount = 5"));
}
