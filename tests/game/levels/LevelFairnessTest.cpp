// Every shipped level played to its end by the autoplayer, each in a run of the real program:
// the careful player wins each one in good time, and holding the screen throughout is not the
// way to play. Data-driven over the build list, so a level added to it is checked too.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "support/Command.h"
#include "support/TempDir.h"

namespace {
using Json = nlohmann::json;

// The level scenes of the shipped build list (all but the logo and the loading scene).
int LevelCount() {
    const Json build = Json::parse(Files::ReadAll(std::string(BALLCHAIN_ASSET_DIR) + "/build.json"));
    return static_cast<int>(build.at("scenes").size()) - 2;
}

// Whether level `level`'s scene ends in score holes (the other kind is the peg board).
bool EndsInScoreHoles(int level) {
    const Json build = Json::parse(Files::ReadAll(std::string(BALLCHAIN_ASSET_DIR) + "/build.json"));
    const std::string scene = build["scenes"][static_cast<std::size_t>(level + 1)];
    return Files::ReadAll(std::string(BALLCHAIN_ASSET_DIR) + "/" + scene).find("\"ScoreZone\"") != std::string::npos;
}

// What the autoplayer wrote about one level played by `policy`, on `seed`, in a run of its own and
// a fresh data folder (cut short after `seconds` of the run clock, when given); "error" holds the
// program's output when it did not say.
Json Play(int level, const std::string& policy, double seconds, int seed) {
    TempDir dir;
    const std::string limit = seconds > 0 ? " --seconds " + std::to_string(seconds) : "";
    const CommandResult run = RunCommand(
        std::string(BALLCHAIN_BINARY_DIR) + "/src/ballchain --headless --quiet --seed " + std::to_string(seed) +
        " --level " + std::to_string(level) + limit + " --autoplay-levels 1 --autoplay " + policy +
        " --autoplay-result " + ShellQuote((dir / "result.json").string()) + " --data-dir " +
        ShellQuote((dir / "data").string()) + " 2>&1");
    Json levels;
    if (run.exitCode == 0 && Files::Exists(dir / "result.json"))
        levels = Json::parse(Files::ReadAll(dir / "result.json")).value("levels", Json::array());
    if (!levels.is_array() || levels.empty()) return Json{{"error", run.output}};
    return levels.front();
}

// One run of the program: a level, how it is played, where it is cut short (0: not), the seed.
struct Playthrough {
    int level;
    std::string policy;
    double seconds = 0;
    int seed = 1;
};

// Plays every run, a few programs at a time; element i is what run i wrote.
std::vector<Json> PlayEach(const std::vector<Playthrough>& runs) {
    std::vector<Json> results(runs.size());
    constexpr std::size_t kAtOnce = 6;
    for (std::size_t first = 0; first < runs.size(); first += kAtOnce) {
        std::vector<std::future<Json>> batch;
        for (std::size_t i = first; i < std::min(first + kAtOnce, runs.size()); ++i)
            batch.push_back(
                std::async(std::launch::async, Play, runs[i].level, runs[i].policy, runs[i].seconds, runs[i].seed));
        for (std::size_t i = 0; i < batch.size(); ++i) results[first + i] = batch[i].get();
    }
    return results;
}

// Every level played by `policy` on seed 1; element i is level i + 1, cut short after seconds[i]
// when given.
std::vector<Json> PlayAll(const std::string& policy, const std::vector<double>& seconds = {}) {
    std::vector<Playthrough> runs;
    for (int level = 1; level <= LevelCount(); ++level)
        runs.push_back({level, policy, seconds.empty() ? 0.0 : seconds[static_cast<std::size_t>(level - 1)]});
    return PlayEach(runs);
}

std::string Describe(int level, const Json& result) { return "level " + std::to_string(level) + ": " + result.dump(); }
}  // namespace

// Played with care, every level is won (a score-hole level with a ball in a hole) and its end
// zone is reached 15 to 70 seconds in; letting go throughout gets there later, if at all. The
// release runs stop a little after the careful player's arrival: by then they must not be there.
TEST(LevelFairness, SmartWinsEveryLevelInGoodTimeAndReleasingThroughoutIsSlower) {
    ASSERT_GE(LevelCount(), 1);
    // Each run is cut off at two minutes, time for any level that ends as it should.
    const std::vector<Json> smart =
        PlayAll("smart", std::vector<double>(static_cast<std::size_t>(LevelCount()), 120.0));
    std::vector<double> limits;
    for (const Json& s : smart) limits.push_back(s.value("endZoneClock", 0.0) + 5.0);
    const std::vector<Json> release = PlayAll("release", limits);
    for (int level = 1; level <= LevelCount(); ++level) {
        const Json& s = smart[static_cast<std::size_t>(level - 1)];
        const Json& r = release[static_cast<std::size_t>(level - 1)];
        ASSERT_FALSE(s.contains("error")) << Describe(level, s);
        EXPECT_TRUE(s.value("won", false)) << Describe(level, s);
        EXPECT_TRUE(s.value("reachedEndZone", false)) << Describe(level, s);
        const double reached = s.value("endZoneTime", 0.0);
        EXPECT_GE(reached, 15.0) << Describe(level, s);
        EXPECT_LE(reached, 70.0) << Describe(level, s);
        if (EndsInScoreHoles(level)) {
            EXPECT_GT(s.value("score", 0), 0) << "won with no ball in a hole; " << Describe(level, s);
        }
        ASSERT_FALSE(r.contains("error")) << Describe(level, r);
        if (r.value("reachedEndZone", false)) {
            EXPECT_GT(r.value("endZoneTime", 0.0), reached) << "release was not slower; " << Describe(level, r);
        }
    }
}

// The seed draws which holes of a score-hole zone open (as few as one). Played with care, every
// score-hole level is won on every seed tried, with the score of a ball in an open hole: the
// zone leads balls that land on a covered lid on to the holes that are open.
TEST(LevelFairness, TheCarefulPlayerWinsEveryScoreHoleLevelWhateverHolesOpen) {
    std::vector<Playthrough> runs;
    for (int level = 1; level <= LevelCount(); ++level)
        if (EndsInScoreHoles(level))
            for (int seed = 2; seed <= 6; ++seed) runs.push_back({level, "smart", 120.0, seed});
    ASSERT_FALSE(runs.empty());
    const std::vector<Json> results = PlayEach(runs);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Json& r = results[i];
        const std::string what = "seed " + std::to_string(runs[i].seed) + ", " + Describe(runs[i].level, r);
        ASSERT_FALSE(r.contains("error")) << what;
        EXPECT_TRUE(r.value("won", false)) << what;
        EXPECT_GT(r.value("score", 0), 0) << what;
    }
}

// Holding the screen all the way is the fastest way to play, and on at least a quarter of the
// levels it empties the chain before the end zone.
TEST(LevelFairness, HoldingThroughoutLosesAQuarterOfTheLevelsBeforeTheirEndZone) {
    const std::vector<Json> hold = PlayAll("hold", std::vector<double>(static_cast<std::size_t>(LevelCount()), 120.0));
    int lostOnTheWay = 0;
    std::string lost;
    for (int level = 1; level <= LevelCount(); ++level) {
        const Json& h = hold[static_cast<std::size_t>(level - 1)];
        ASSERT_FALSE(h.contains("error")) << Describe(level, h);
        if (h.value("ended", false) && !h.value("won", true) && !h.value("reachedEndZone", true)) {
            ++lostOnTheWay;
            lost += " " + std::to_string(level);
        }
    }
    EXPECT_GE(lostOnTheWay * 4, LevelCount())
        << "hold lost only levels" << lost << " of " << LevelCount() << " before their end zone";
}

// Patience is no way through either: from level 4 on, the moving pieces catch a chain that
// crawls past them, and letting go throughout loses at least a quarter of those levels.
TEST(LevelFairness, LettingGoThroughoutLosesAQuarterOfTheLevelsFromTheFourthOn) {
    constexpr int kFirst = 4;
    ASSERT_GE(LevelCount(), kFirst);
    std::vector<Playthrough> runs;
    for (int level = kFirst; level <= LevelCount(); ++level) runs.push_back({level, "release", 240.0});
    const std::vector<Json> release = PlayEach(runs);
    int lost = 0;
    std::string which;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Json& r = release[i];
        ASSERT_FALSE(r.contains("error")) << Describe(runs[i].level, r);
        if (r.value("ended", false) && !r.value("won", true)) {
            ++lost;
            which += " " + std::to_string(runs[i].level);
        }
    }
    EXPECT_GE(lost * 4, static_cast<int>(runs.size()))
        << "release lost only levels" << which << " of levels " << kFirst << "-" << LevelCount();
}
