// The balancing report: its sums, its command line and real runs of the program.
#include "app/Balance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "platform/files/Files.h"
#include "support/Command.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {
std::string Program() { return std::string(BALLCHAIN_BINARY_DIR) + "/src/ballchain"; }

// A game that ended, reaching the end zone 5 s before its end: duration 20 gives 15. The caller
// clears the flags for a game that did not get there.
BalanceRun Game(bool won, double duration, int score, std::map<std::string, int> lost = {}) {
    BalanceRun r;
    r.ok = r.ended = r.reachedEndZone = true;
    r.won = won;
    r.duration = duration;
    r.endZoneTime = duration - 5.0;
    r.score = score;
    r.lost = std::move(lost);
    return r;
}
}  // namespace

TEST(Balance, SumsUpALevelsGames) {
    BalanceRun failed;  // did not write a result: not counted in the rates
    // Ran but did not end: it counts in the rates as a game not won, while its zero score and
    // times stay out of the medians.
    BalanceRun stuck = Game(false, 0.0, 0);
    stuck.ended = stuck.reachedEndZone = false;
    const BalanceRow row =
        SummariseLevel(3, {Game(true, 20, 100, {{"root", 2}}), Game(true, 30, 200),
                           Game(false, 40, 300, {{"root", 1}, {"standard", 3}}), Game(true, 50, 400), stuck, failed});
    EXPECT_EQ(row.level, 3);
    EXPECT_EQ(row.runs, 5);
    EXPECT_EQ(row.failed, 1);
    EXPECT_DOUBLE_EQ(row.winRate, 3.0 / 5.0);
    EXPECT_DOUBLE_EQ(row.medianDuration, 35.0);  // of the four games that ended
    // End zone times are 15, 25, 35 and 45, so the median lies halfway between 25 and 35.
    EXPECT_DOUBLE_EQ(row.medianEndZone, 30.0);
    // Quartiles interpolate between the sorted scores 100, 200, 300, 400: index 0.25 x 3 = 0.75
    // gives 100 + 0.75 x 100 = 175, and index 0.75 x 3 = 2.25 gives 325.
    EXPECT_DOUBLE_EQ(row.scoreQ1, 175.0);
    EXPECT_DOUBLE_EQ(row.scoreMedian, 250.0);
    EXPECT_DOUBLE_EQ(row.scoreQ3, 325.0);
    // Losses are summed over the games and divided by all five runs: 2 + 1 for root, and 3 from a
    // single game for standard.
    EXPECT_DOUBLE_EQ(row.lostPerRun.at("root"), 3.0 / 5.0);
    EXPECT_DOUBLE_EQ(row.lostPerRun.at("standard"), 3.0 / 5.0);

    const std::string md = BalanceMarkdown({row}, {{4, {"scenes/X.json: bad"}}}, 6, 12.5, 3);
    // Loss columns without an entry in the row print 0.0.
    EXPECT_NE(md.find("| 3 | 5 (1 failed) | 60 % | 35.0 | 30.0 | 0.6 | 0.0 | 0.6 | 0.0 | 175 | 250 | 325 |"),
              std::string::npos)
        << md;
    EXPECT_NE(md.find("- level 4:\n  - scenes/X.json: bad"), std::string::npos) << md;
    const std::string svg = BalanceSvg({row});
    // rfind from position 0 can match only there, so the text must start with the tag.
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("<title>level 3: 60 % won</title>"), std::string::npos) << svg;
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

TEST(Balance, RefusesBadNumbersAndRanges) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c :
         {Case{{"--balance", "0"}, "--balance: '0' is not a number of games per level (1 or more)"},
          Case{{"--balance", "x"}, "is not a number of games"}, Case{{"--balance", "9-3"}, "or a seed range A-B"},
          Case{{"--balance", "0-3"}, "or a seed range"},
          Case{{"--balance", "2", "--levels", "3-1"}, "--levels: '3-1' is not a level range"},
          Case{{"--balance", "2", "--levels", "0-2"}, "is not a level range"},
          Case{{"--balance", "2", "--levels", "a-b"}, "is not a level range"},
          Case{{"--balance", "2", "--jobs", "0"}, "is not a number of games at once"},
          Case{{"--levels", "1-2"}, "need --balance"}, Case{{"--out", "x"}, "need --balance"}}) {
        const CommandLine result = ParseCommandLine(c.args);
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    }
    const CommandLine one = ParseCommandLine({"--balance", "5", "--levels", "4"});
    ASSERT_TRUE(one.error.empty()) << one.error;
    // A single level is stored as a range with equal ends.
    EXPECT_EQ(one.levels, (std::pair{4, 4}));
    const CommandLine range = ParseCommandLine({"--balance", "501-1000"});
    ASSERT_TRUE(range.error.empty()) << range.error;
    // Both ends of the seed range count: 1000 - 501 + 1 = 500 games.
    EXPECT_EQ(range.balance, 500);
    EXPECT_EQ(range.balanceFirstSeed, 501);

    const CommandResult zero = RunCommand(Program() + " --balance 0 2>&1");
    EXPECT_EQ(zero.exitCode, 2) << zero.output;
    TempDir dir;
    // 1-999 has the form of a valid range; it is refused against the build list, and no report may
    // be left behind.
    const CommandResult outside =
        RunCommand(Program() + " --balance 1 --levels 1-999 --out " + ShellQuote(dir.path().string()) + " 2>&1");
    EXPECT_EQ(outside.exitCode, 2) << outside.output;
    EXPECT_NE(outside.output.find("--levels 1-999: the build list has levels 1-"), std::string::npos) << outside.output;
    EXPECT_FALSE(fs::exists(dir / "balance.md"));
}

// A level that --validate refuses is reported and left out; the others are played, on the
// seeds asked for.
TEST(Balance, PlaysTheLevelsAndLeavesOutARefusedOne) {
    TempDir dir;
    const fs::path source = BALLCHAIN_ASSET_DIR, assets = dir / "assets";
    fs::create_directories(assets / "scenes");
    fs::create_directory_symlink(source / "data", assets / "data");
    fs::create_directory_symlink(source / "templates", assets / "templates");
    fs::copy_file(source / "build.json", assets / "build.json");
    const nlohmann::json build = nlohmann::json::parse(Files::ReadAll(source / "build.json"));
    // The scenes are copied and not linked, since one is rewritten below and a write through a
    // link would change the source folder.
    for (const auto& scene : build.at("scenes"))
        fs::copy_file(source / scene.get<std::string>(), assets / scene.get<std::string>());
    // Level 1 (build index 2) gets a component nobody knows.
    const fs::path broken = assets / build["scenes"][2].get<std::string>();
    nlohmann::json level1 = nlohmann::json::parse(Files::ReadAll(broken));
    // The extra braces make components an array holding one object; with one pair fewer
    // nlohmann::json would build a plain object.
    level1["objects"].push_back({{"name", "Odd"}, {"components", {{{"type", "NoSuchComponent"}}}}});
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program reads it.
    std::ofstream(broken) << level1.dump();

    const fs::path out = dir / "report";
    const CommandResult run = RunCommand(Program() + " --balance 3-4 --levels 1-2 --jobs 2 --quiet --assets " +
                                         ShellQuote(assets.string()) + " --out " + ShellQuote(out.string()) + " 2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("level 1 is refused by --validate and not played"), std::string::npos) << run.output;
    const std::string md = Files::ReadAll(out / "balance.md");
    // The leading newline ties the match to the start of a table row; a bare 1 could sit in
    // another column.
    EXPECT_EQ(md.find("\n| 1 |"), std::string::npos) << md;
    // Level 2 with two runs, one for each of the seeds 3 and 4.
    EXPECT_NE(md.find("\n| 2 | 2 |"), std::string::npos) << md;
    EXPECT_NE(md.find("on seeds 3..4"), std::string::npos) << md;
    EXPECT_NE(md.find("NoSuchComponent"), std::string::npos) << md;
    const std::string svg = Files::ReadAll(out / "balance.svg");
    EXPECT_NE(svg.find("<title>level 2:"), std::string::npos);
    EXPECT_EQ(svg.find("<title>level 1:"), std::string::npos);
}
