/*
 * Plays a batch of headless games as child processes and turns their results into a report per
 * level. RunBalance checks the level range, sets aside levels that fail validation, then keeps a
 * fixed number of games running until the queue is empty. A game gets its settings as arguments
 * and answers with a JSON file and an exit code, which ReadRun turns into a BalanceRun.
 * SummariseLevel folds the runs of a level into a BalanceRow, and BalanceMarkdown and BalanceSvg
 * present the rows.
 */
#include "app/Balance.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/Log.h"
#include "platform/files/Files.h"
#include "platform/scenes/AssetDatabase.h"

// POSIX leaves this declaration to the program; Spawn passes it on so that the games inherit the
// parent's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {
// The piece kinds of the autoplayer's result, in the table's order.
const char* const kKinds[] = {"standard", "crash", "root", "other"};

// Interpolates between the two nearest sorted values; takes a copy because it sorts. For {10, 20,
// 30, 40} and q = 0.25 the position is 0.75, so the result is 10 + 10 * 0.75 = 17.5.
double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const std::size_t lo = static_cast<std::size_t>(std::floor(at));
    // Clamped so that q = 1, or a list of one value, does not read past the end.
    const std::size_t hi = std::min(values.size() - 1, lo + 1);
    return values[lo] + (values[hi] - values[lo]) * (at - double(lo));
}

std::string Fixed(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// Rounds to whole seconds before splitting, so 59.6 reads 1:00 and not 0:60. Minutes run on past
// 59.
std::string Clock(double seconds) {
    const int s = static_cast<int>(std::lround(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    return text;
}

// One game: the program itself, headless, in its own data folder.
struct Job {
    int level = 0;
    int k = 0;  // the seed, which also picks the player
    fs::path result, data, log;
    // -1 until Spawn has started the game; then the key that matches waitpid's answer to its job.
    pid_t pid = -1;
};

// Starts the program with an empty stdin and both output streams going to `log`. Returns the
// process id, which the caller must collect with waitpid, or -1 when the start failed.
pid_t Spawn(const fs::path& program, const std::vector<std::string>& args, const fs::path& log) {
    std::vector<char*> argv;
    std::string name = program.string();
    argv.push_back(name.data());
    // posix_spawn wants writable char pointers, hence the copy. argv points into `name` and
    // `copy`, so neither may change before the call returns.
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open of 1: actions run in order, and stderr has to share the log's open file
    // so that the two streams do not overwrite each other.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno; any non-zero value means `pid`
    // is not usable.
    const int failed = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return failed ? -1 : pid;
}

// ok ends up false for a non-zero exit code or for any exception while reading, such as malformed
// JSON or a missing field.
BalanceRun ReadRun(const Job& job, int exitCode) {
    BalanceRun run;
    run.level = job.level;
    if (exitCode != 0) return run;
    try {
        const nlohmann::json doc = nlohmann::json::parse(Files::ReadAll(job.result));
        // Each game is started with --autoplay-levels 1, so the first entry is the one wanted.
        // at() throws on a missing key or an empty array, which leads to the catch below.
        const nlohmann::json& level = doc.at("levels").at(0);
        run.ok = true;
        run.won = level.at("won");
        run.ended = level.at("ended");
        run.duration = level.at("duration");
        run.reachedEndZone = level.at("reachedEndZone");
        run.endZoneTime = level.at("endZoneTime");
        run.score = level.at("score");
        run.lost = level.at("lost").get<std::map<std::string, int>>();
    } catch (const std::exception&) {
        // Fields read before the failure keep their values, so ok must be taken back;
        // SummariseLevel looks at nothing else in a failed run.
        run.ok = false;
    }
    return run;
}

class ProgressBar {
public:
    ProgressBar(int total, bool show) : total_(total), show_(show), tty_(isatty(2)) {}
    void Update(int done, double elapsed) {
        if (!show_) return;
        const int percent = total_ > 0 ? done * 100 / total_ : 100;
        if (!tty_) {
            // A log, not a terminal: a line every tenth.
            if (percent / 10 == lastTenth_ && done != total_) return;
            // With 40 games, the 4th (10 %) prints a line, the 5th to 7th stay silent, and the 8th
            // (20 %) prints again.
            lastTenth_ = percent / 10;
            std::fprintf(stderr, "balance: %d/%d games (%d%%), %s\n", done, total_, percent, Clock(elapsed).c_str());
            return;
        }
        constexpr int kWidth = 30;
        // Division rounds down, so the bar is full only when all games are done: 59 of 60 gives 29
        // marks out of 30.
        const int filled = total_ > 0 ? done * kWidth / total_ : kWidth;
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.resize(kWidth, '.');
        // Assumes the remaining games take as long as those done: 10 of 40 games in 60 s leaves 60
        // * 30 / 10 = 180 s.
        const double eta = done > 0 ? elapsed * double(total_ - done) / double(done) : 0.0;
        // The carriage return makes each update overwrite the one before; the line break comes
        // only with the last game.
        std::fprintf(stderr, "\r[%s] %d/%d games %3d%%  %s, about %s to go ", bar.c_str(), done, total_, percent,
                     Clock(elapsed).c_str(), Clock(eta).c_str());
        if (done == total_) std::fprintf(stderr, "\n");
        std::fflush(stderr);
    }

private:
    int total_;
    bool show_, tty_;
    // Below tenth 0, so the first update prints even with no game done.
    int lastTenth_ = -1;
};
}  // namespace

// Seeds go round the five chances: k = 1 gives 0.05, k = 5 gives 0.3 and k = 6 gives 0.05 again. k
// must be at least 1, or the index is out of range. BalanceMarkdown spells out the same values in
// its text, so change both together.
double BalanceWrongChance(int k) {
    static const double chances[] = {0.05, 0.1, 0.15, 0.2, 0.3};
    return chances[static_cast<std::size_t>((k - 1) % 5)];
}

// Failed games are counted but enter no average. Durations and scores come from games that ended,
// end zone times from games that reached it, so the medians of one row can rest on different
// numbers of games.
BalanceRow SummariseLevel(int level, const std::vector<BalanceRun>& runs) {
    BalanceRow row;
    row.level = level;
    std::vector<double> durations, endZone, scores;
    int wins = 0;
    for (const BalanceRun& r : runs) {
        if (!r.ok) {
            ++row.failed;
            continue;
        }
        ++row.runs;
        wins += r.won;
        if (r.ended) {
            durations.push_back(r.duration);
            scores.push_back(r.score);
        }
        if (r.reachedEndZone) endZone.push_back(r.endZoneTime);
        for (const auto& [kind, count] : r.lost) row.lostPerRun[kind] += count;
    }
    if (row.runs > 0) {
        row.winRate = double(wins) / double(row.runs);
        // A kind missing from a run counts as zero there, since the divisor is all games that ran:
        // 3 balls lost in one of 4 games gives 0.75.
        for (auto& [kind, total] : row.lostPerRun) total /= double(row.runs);
    }
    row.medianDuration = Quantile(durations, 0.5);
    row.medianEndZone = Quantile(endZone, 0.5);
    row.scoreQ1 = Quantile(scores, 0.25);
    row.scoreMedian = Quantile(scores, 0.5);
    row.scoreQ3 = Quantile(scores, 0.75);
    return row;
}

std::string BalanceMarkdown(const std::vector<BalanceRow>& rows, const std::map<int, std::vector<std::string>>& refused,
                            int runsPerLevel, double wallSeconds, int jobs, int firstSeed) {
    std::ostringstream md;
    md << "# Balance: " << runsPerLevel << " games per level\n\n"
       << "Each level played headless " << runsPerLevel << " times by the noisy autoplayer on seeds " << firstSeed
       << ".." << firstSeed + runsPerLevel - 1
       << " (the game on seed k makes a wrong choice each half second with probability 0.05, 0.1, 0.15, 0.2 or 0.3 as "
          "k goes "
          "round). Durations are seconds of game time from the level's start to its win or loss; balls lost are "
          "per game, before the end zone, by what took them; scores are the end score's quartiles.\n\n"
       << "| level | games | win rate | median duration (s) | median time to end zone (s) | lost: standard | crash | "
          "root | other | score Q1 | median | Q3 |\n"
       << "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const BalanceRow& r : rows) {
        md << "| " << r.level << " | " << r.runs;
        if (r.failed) md << " (" << r.failed << " failed)";
        md << " | " << Fixed(r.winRate * 100.0, 0) << " % | " << Fixed(r.medianDuration, 1) << " | "
           << Fixed(r.medianEndZone, 1);
        // The columns must follow the header above. A kind absent from the row prints 0.0, and a
        // kind not in kKinds gets no column.
        for (const char* kind : kKinds) {
            const auto it = r.lostPerRun.find(kind);
            md << " | " << Fixed(it == r.lostPerRun.end() ? 0.0 : it->second, 1);
        }
        md << " | " << Fixed(r.scoreQ1, 0) << " | " << Fixed(r.scoreMedian, 0) << " | " << Fixed(r.scoreQ3, 0)
           << " |\n";
    }
    if (!refused.empty()) {
        md << "\nNot played, refused by --validate:\n\n";
        for (const auto& [level, problems] : refused) {
            md << "- level " << level << ":\n";
            for (const std::string& p : problems) md << "  - " << p << "\n";
        }
    }
    md << "\n" << jobs << " games at once; wall time " << Fixed(wallSeconds, 1) << " s.\n";
    return md.str();
}

// Lays two scales over one plot. SVG's y grows downwards, so a value with height h above the axis
// is drawn at top + plotH - h.
std::string BalanceSvg(const std::vector<BalanceRow>& rows) {
    const double left = 60, right = 60, top = 40, bottom = 70, plotH = 240;
    // At least wide enough for the title and the legend; a slot per level.
    const double plotW = std::max(480.0, 48.0 * double(rows.size()));
    // Up to ten levels share 480 units; 12 levels give 576 and a slot of 48. The lower bound of 1
    // avoids dividing by zero when there are no rows.
    const double slot = plotW / double(std::max<std::size_t>(rows.size(), 1));
    const double width = left + plotW + right, height = top + plotH + bottom;
    double longest = 10.0;
    for (const BalanceRow& r : rows) longest = std::max(longest, r.medianDuration);
    // Rounds up to a full ten, so 83.2 s gives 90. `longest` starts at 10, which keeps the divisor
    // used for the line above zero.
    const double durationTop = std::ceil(longest / 10.0) * 10.0;
    std::ostringstream svg;
    svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" << width << R"(" height=")" << height
        << R"(" font-family="DejaVu Sans, sans-serif" font-size="12">)"
        << "\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        << "<text x=\"" << left
        << "\" y=\"22\" font-size=\"15\" font-weight=\"bold\">Win rate and median duration per "
           "level</text>\n";
    // Axes and grid: win rate on the left (0..100 %), duration on the right (0..durationTop s).
    for (int i = 0; i <= 4; ++i) {
        const double y = top + plotH - plotH * i / 4.0;
        svg << "<line x1=\"" << left << "\" y1=\"" << y << "\" x2=\"" << left + plotW << "\" y2=\"" << y
            << "\" stroke=\"#dddddd\"/>\n"
            << "<text x=\"" << left - 6 << "\" y=\"" << y + 4 << "\" text-anchor=\"end\" fill=\"#2b6be0\">" << i * 25
            << " %</text>\n"
            << "<text x=\"" << left + plotW + 6 << "\" y=\"" << y + 4 << "\" fill=\"#d9480f\">"
            << Fixed(durationTop * i / 4.0, 0) << " s</text>\n";
    }
    std::ostringstream line;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BalanceRow& r = rows[i];
        const double x = left + slot * double(i);
        // A win rate of 0.75 gives a bar 180 high, starting at y = 40 + 240 - 180 = 100.
        const double barH = plotH * r.winRate;
        svg << "<rect x=\"" << x + 8 << "\" y=\"" << top + plotH - barH << "\" width=\"" << slot - 16 << "\" height=\""
            << barH << "\" fill=\"#2b6be0\" fill-opacity=\"0.75\"><title>level " << r.level << ": "
            << Fixed(r.winRate * 100.0, 0) << " % won</title></rect>\n"
            << "<text x=\"" << x + slot / 2 << "\" y=\"" << top + plotH + 16 << "\" text-anchor=\"middle\">" << r.level
            << "</text>\n";
        const double y = top + plotH - plotH * r.medianDuration / durationTop;
        // Collected apart from the bars so that the path is written after them and lies on top.
        line << (i ? " L " : "M ") << x + slot / 2 << " " << y;
        svg << "<circle cx=\"" << x + slot / 2 << "\" cy=\"" << y << "\" r=\"4\" fill=\"#d9480f\"><title>level "
            << r.level << ": " << Fixed(r.medianDuration, 1) << " s</title></circle>\n";
    }
    if (!rows.empty())
        svg << "<path d=\"" << line.str() << "\" fill=\"none\" stroke=\"#d9480f\" stroke-width=\"2\"/>\n";
    svg << "<text x=\"" << left + plotW / 2 << "\" y=\"" << top + plotH + 34
        << "\" text-anchor=\"middle\">level</text>\n"
        << "<rect x=\"" << left << "\" y=\"" << height - 20 << "\" width=\"10\" height=\"10\" fill=\"#2b6be0\"/>"
        << "<text x=\"" << left + 14 << "\" y=\"" << height - 11 << "\">win rate</text>\n"
        << "<line x1=\"" << left + 110 << "\" y1=\"" << height - 15 << "\" x2=\"" << left + 124 << "\" y2=\""
        << height - 15 << "\" stroke=\"#d9480f\" stroke-width=\"2\"/>"
        << "<text x=\"" << left + 128 << "\" y=\"" << height - 11 << "\">median duration</text>\n"
        << "</svg>\n";
    return svg.str();
}

// Everything that can refuse the request comes before the first game starts. Failed games do not
// change the exit code; they show in the table's failed count.
int RunBalance(const BalanceRequest& request) {
    if (request.assetDir) AssetDatabase::SetRoot(*request.assetDir);
    std::vector<std::string> scenes;
    std::string error;
    if (!AssetDatabase::ReadBuildList("build.json", scenes, error)) {
        std::fprintf(stderr, "ballchain: --balance: %s\n", error.c_str());
        return 1;
    }
    // The first two scenes of the list are not levels, so level n is scene n + 1: 12 scenes hold
    // levels 1 to 10, at indexes 2 to 11.
    const int levelScenes = static_cast<int>(scenes.size()) - 2;
    if (levelScenes < 1) {
        std::fprintf(stderr, "ballchain: --balance: the build list has no level scene\n");
        return 2;
    }
    const auto [first, last] = request.levels.value_or(std::pair{1, levelScenes});
    if (first < 1 || last > levelScenes) {
        std::fprintf(stderr, "ballchain: --levels %d-%d: the build list has levels 1-%d\n", first, last, levelScenes);
        return 2;
    }

    // A level whose scene --validate refuses is not played.
    Log::SetEcho(false);
    std::map<int, std::vector<std::string>> refused;
    std::vector<std::string> dataProblems;
    AssetDatabase::LoadBuildList(error);
    AssetDatabase::LoadDataAssets(dataProblems);
    for (int level = first; level <= last; ++level) {
        std::vector<std::string> problems = AssetDatabase::ValidateScene(level + 1);
        // Problems in the data assets go in front of the level's own, so a single one refuses
        // every level in the range.
        problems.insert(problems.begin(), dataProblems.begin(), dataProblems.end());
        if (!problems.empty()) refused[level] = problems;
    }
    Log::SetEcho(true);
    for (const auto& [level, problems] : refused) {
        std::fprintf(stderr, "ballchain: --balance: level %d is refused by --validate and not played:\n", level);
        for (const std::string& p : problems) std::fprintf(stderr, "  %s\n", p.c_str());
    }

    std::error_code ec;
    fs::create_directories(request.outDir, ec);
    // mkdtemp fills in the X's in place, so this must be a writable array.
    char scratchName[] = "/tmp/ballchain-balance-XXXXXX";
    if (!mkdtemp(scratchName)) {
        std::fprintf(stderr, "ballchain: --balance: cannot make a scratch folder in /tmp\n");
        return 1;
    }
    const fs::path scratch = scratchName;
    // Linux's link to the running executable: the games run this same program, whatever the
    // working directory is.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    const std::string assets = AssetDatabase::Root().string();

    std::vector<Job> pending;
    for (int level = first; level <= last; ++level) {
        if (refused.count(level)) continue;
        for (int k = request.firstSeed; k < request.firstSeed + request.runs; ++k) {
            Job job;
            job.level = level;
            job.k = k;
            // Level and seed together are unique in the batch, so no two games share a data
            // folder, result or log.
            const std::string name = "L" + std::to_string(level) + "-" + std::to_string(k);
            job.data = scratch / name;
            job.result = scratch / (name + ".json");
            job.log = scratch / (name + ".log");
            pending.push_back(job);
        }
    }
    std::reverse(pending.begin(), pending.end());  // taken from the back: level order

    // hardware_concurrency may return 0 when the number is unknown.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int jobs = request.jobs > 0 ? request.jobs : cores;
    const int total = static_cast<int>(pending.size());
    std::map<int, std::vector<BalanceRun>> byLevel;
    std::vector<Job> running;
    ProgressBar bar(total, !request.quiet);
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    int done = 0;
    bar.Update(0, 0.0);
    while (!pending.empty() || !running.empty()) {
        while (!pending.empty() && static_cast<int>(running.size()) < jobs) {
            Job job = pending.back();
            pending.pop_back();
            char chance[32];
            std::snprintf(chance, sizeof chance, "noisy:%g", BalanceWrongChance(job.k));
            job.pid = Spawn(program,
                            {"--headless", "--quiet", "--assets", assets, "--data-dir", job.data.string(), "--level",
                             std::to_string(job.level), "--seed", std::to_string(job.k), "--autoplay", chance,
                             "--autoplay-levels", "1", "--autoplay-result", job.result.string()},
                            job.log);
            if (job.pid < 0) {
                // A game that could not be started has ok = false and counts as done, so the bar
                // still reaches its total.
                byLevel[job.level].push_back(BalanceRun{job.level});
                bar.Update(++done, elapsed());
                continue;
            }
            running.push_back(job);
        }
        // When the last spawns fail, nothing is left to wait for; the loop test then ends the run.
        if (running.empty()) continue;
        int status = 0;
        // Takes whichever child ends first. Runs arrive out of order, but the map byLevel still
        // yields its levels in ascending order.
        const pid_t ended = waitpid(-1, &status, 0);
        if (ended < 0) break;
        const auto it = std::find_if(running.begin(), running.end(), [&](const Job& j) { return j.pid == ended; });
        if (it == running.end()) continue;
        // A game killed by a signal has no exit code; -1 makes ReadRun count it as failed.
        const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        byLevel[it->level].push_back(ReadRun(*it, exitCode));
        running.erase(it);
        bar.Update(++done, elapsed());
    }
    const double wall = elapsed();
    // ReadRun has already taken what the report needs from this folder. An error in the cleanup
    // goes to `ec` and does not stop the report.
    fs::remove_all(scratch, ec);

    std::vector<BalanceRow> rows;
    for (const auto& [level, runs] : byLevel) rows.push_back(SummariseLevel(level, runs));
    const fs::path md = fs::path(request.outDir) / "balance.md", svg = fs::path(request.outDir) / "balance.svg";
    try {
        // When every level was refused, `rows` is empty and both files are still written.
        Files::WriteAtomically(md, BalanceMarkdown(rows, refused, request.runs, wall, jobs, request.firstSeed));
        Files::WriteAtomically(svg, BalanceSvg(rows));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ballchain: --balance: %s\n", e.what());
        return 1;
    }
    std::printf("%d games in %.1f s (%d at once): %s, %s\n", done, wall, jobs, md.string().c_str(),
                svg.string().c_str());
    return 0;
}
