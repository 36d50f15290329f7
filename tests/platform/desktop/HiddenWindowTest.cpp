// A hidden window does not step the game: a recorded run holds no frames between its hide
// and its show, and replays headless to the same states.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "support/TempDir.h"

namespace {
// A file that cannot be opened gives an empty list, not an error, so callers must check that they
// got something.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Matches the raw text, not parsed JSON: the key and value must stand in the trace without a space
// around the colon. Lines are kept whole and in file order.
std::vector<std::string> StateLines(const std::filesystem::path& trace) {
    std::vector<std::string> states;
    for (const std::string& line : Lines(trace))
        if (line.find("\"type\":\"state\"") != std::string::npos) states.push_back(line);
    return states;
}
}  // namespace

TEST(HiddenWindow, ARecordedHideAndShowHasNoFramesBetweenAndReplaysIdentically) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
    TempDir dir;
    // The unnamed stream closes at the end of this statement, so the script is on disk before the
    // program starts.
    std::ofstream(dir / "input.txt") << "hold 1.8 5.5\nhide 2.5\nshow 3.5\n";
    const ProgramResult live =
        RunProgram({"--assets", BALLCHAIN_ASSET_DIR, "--data-dir", (dir / "live").string(), "--level", "4", "--seed",
                    "3", "--mute", "--size", "270x480", "--input", (dir / "input.txt").string(), "--seconds", "6",
                    "--record", (dir / "session.txt").string(), "--trace", (dir / "live.jsonl").string()},
                   true);
    ASSERT_EQ(live.exitCode, 0) << live.output;

    const std::vector<std::string> session = Lines(dir / "session.txt");
    // An index equal to the size means "not found"; a recording without a hide therefore fails the
    // ordering check below.
    std::size_t hide = session.size(), show = session.size(), frames = 0;
    for (std::size_t i = 0; i < session.size(); ++i) {
        if (session[i].starts_with("hide ")) hide = i;
        if (session[i].starts_with("show ")) show = i;
        if (session[i].starts_with("frame ")) ++frames;
    }
    ASSERT_LT(hide, show) << "the recording holds the hide and the show";
    // A frame's inputs come before its frame line: the one frame between is the one the hide came in.
    std::size_t hiddenFrames = 0;
    // Each comparison adds 0 or 1: a hide at index 200, a frame at 201 and the show at 202 give 1.
    for (std::size_t i = hide; i < show; ++i) hiddenFrames += session[i].starts_with("frame ");
    EXPECT_EQ(hiddenFrames, 1u) << "lines " << hide + 1 << " to " << show + 1;
    // Keeps a recording with hardly any frames from passing.
    EXPECT_GT(frames, 60u);

    // Level and seed are not passed again, and the data folder is a fresh one, so nothing the live
    // run saved there can help the states match.
    const ProgramResult replay =
        RunProgram({"--headless", "--assets", BALLCHAIN_ASSET_DIR, "--data-dir", (dir / "replay").string(), "--input",
                    (dir / "session.txt").string(), "--trace", (dir / "replay.jsonl").string()},
                   false);
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    const std::vector<std::string> states = StateLines(dir / "live.jsonl");
    // Two traces without state lines would compare equal below; this minimum rules that out.
    EXPECT_GE(states.size(), 3u) << "seconds of game time on the level";
    EXPECT_EQ(StateLines(dir / "replay.jsonl"), states);
}
