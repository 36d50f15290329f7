#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

/// `ballchain --balance N`: plays each level of the build list N times headless with noisy
/// autoplayers on N seeds (1..N, or a range given), one program run per game in its own data folder, as many at once as
/// there are cores, and writes a Markdown table and an SVG chart of how the levels went.
struct BalanceRequest {
    int runs = 0;                               // N, at least 1
    int firstSeed = 1;                          // games are played on seeds firstSeed.. firstSeed + N - 1
    std::optional<std::pair<int, int>> levels;  // --levels A-B (level numbers); all when absent
    std::string outDir = ".";                   // --out DIR
    int jobs = 0;                               // --jobs J: games at once; 0 = one per core
    std::optional<std::string> assetDir;        // --assets
    bool quiet = false;                         // no progress bar
};

/// One game of the report, as the autoplayer's result file tells it.
struct BalanceRun {
    int level = 0;
    bool ok = false;  // the game ran and wrote its result
    bool won = false;
    bool ended = false;
    double duration = 0.0;
    double endZoneTime = 0.0;
    bool reachedEndZone = false;
    int score = 0;
    std::map<std::string, int> lost;
};

/// What the report says about one level.
struct BalanceRow {
    int level = 0;
    int runs = 0;    // games that ran
    int failed = 0;  // games that did not write a result
    double winRate = 0.0;
    double medianDuration = 0.0;               // of the games that ended
    double medianEndZone = 0.0;                // time to the end zone, of the games that reached it
    std::map<std::string, double> lostPerRun;  // by piece kind
    double scoreQ1 = 0.0, scoreMedian = 0.0, scoreQ3 = 0.0;
};

/// The chance of a wrong choice of the noisy autoplayer of run `k` (1..N): a spread of players.
double BalanceWrongChance(int k);
/// Sums up the games of one level.
BalanceRow SummariseLevel(int level, const std::vector<BalanceRun>& runs);
/// The Markdown report: a table of `rows`, then the levels `refused` with their problems.
std::string BalanceMarkdown(const std::vector<BalanceRow>& rows, const std::map<int, std::vector<std::string>>& refused,
                            int runsPerLevel, double wallSeconds, int jobs, int firstSeed = 1);
/// The chart: win rate (bars) and median duration (line) per level.
std::string BalanceSvg(const std::vector<BalanceRow>& rows);

/// Runs the report. Returns the exit code: 0, 2 for a level range outside the build list (or
/// no level scene), 1 when the build list cannot be read or the report cannot be written.
int RunBalance(const BalanceRequest& request);
