/*
 * Exercises the analytics layer through the log file it writes and the social layer through its
 * callbacks. Analytics calls append one JSON object per line, and the tests read the file back to
 * see what was recorded, including after a torn line or a failed write. Social initialisation
 * completes in a later frame, so that test alternates between raising window events and running
 * frames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/loop/AppEvents.h"
#include "platform/social/SocialSdk.h"
#include "support/GameHarness.h"

namespace {
// nlohmann's parse throws on an incomplete line, so this suits logs made of whole lines. The
// torn-line test reads raw text instead.
std::vector<nlohmann::json> AnalyticsLines() {
    std::vector<nlohmann::json> lines;
    std::ifstream in(AnalyticsSdk::LogPath());
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// The callbacks are plain functions with nowhere to keep state, so they record into these globals.
// A test must clear them before it starts.
int g_inits = 0;
std::vector<bool> g_shown;
void CountInit() { ++g_inits; }
void RecordShown(bool shown) { g_shown.push_back(shown); }
}  // namespace

TEST(AnalyticsSdk, EveryCallIsOneTimestampedJsonLine) {
    GameHarness game;
    // Made before Initialize on purpose: the line is still written, but carries initialized =
    // false.
    AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Start, "Level_001");
    AnalyticsSdk::SetBuildForAllPlatforms("1.6");
    AnalyticsSdk::Initialize();
    AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Complete, "Level_002");
    AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Fail, "Level_1000");

    const auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 5u);
    const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (const auto& line : lines) EXPECT_TRUE(std::regex_match(line.at("time").get<std::string>(), utc)) << line;
    EXPECT_EQ(lines[0].at("status"), "start");
    EXPECT_EQ(lines[0].at("initialized"), false) << "recorded before initialisation too";
    EXPECT_EQ(lines[1].at("call"), "build");
    EXPECT_EQ(lines[1].at("build"), "1.6");
    EXPECT_EQ(lines[2].at("call"), "initialize");
    EXPECT_EQ(lines[3].at("call"), "progression");
    EXPECT_EQ(lines[3].at("status"), "complete");
    EXPECT_EQ(lines[3].at("name"), "Level_002");
    EXPECT_EQ(lines[3].at("initialized"), true);
    EXPECT_EQ(lines[4].at("status"), "fail");
    EXPECT_EQ(lines[4].at("name"), "Level_1000");
}

TEST(AnalyticsSdk, TornLastLineIsClosedBeforeTheNextOne) {
    GameHarness game;
    // The second line has no newline at its end, as if writing had stopped midway. A new record
    // appended directly would join the fragment and make both unreadable; closing it first gives
    // three lines, of which the last parses.
    std::ofstream(AnalyticsSdk::LogPath()) << R"({"call":"initialize"})"
                                              "\n"
                                              R"({"call":"progre)";
    AnalyticsSdk::Initialize();
    std::ifstream in(AnalyticsSdk::LogPath());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], R"({"call":"progre)");
    EXPECT_EQ(nlohmann::json::parse(lines[2]).at("call"), "initialize");
}

TEST(AnalyticsSdk, UnwritableFileIsLoggedOnceAndNeverThrows) {
    GameHarness game;
    LogCapture log;
    // A directory at this path makes opening it as a file fail. The three calls below all meet
    // that failure, yet one error is logged.
    std::filesystem::create_directory(AnalyticsSdk::LogPath());  // a folder where the file should be
    EXPECT_NO_THROW({
        AnalyticsSdk::SetBuildForAllPlatforms("1.6");
        AnalyticsSdk::Initialize();
        AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Start, "Level_001");
    });
    EXPECT_EQ(log.Count(LogLevel::Error, "analytics"), 1) << log.Text();
    EXPECT_TRUE(AnalyticsSdk::initialized()) << "the session goes on without its file";

    std::filesystem::remove(AnalyticsSdk::LogPath());
    AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Fail, "Level_001");
    // The calls made while the path was blocked are not written afterwards, so the file holds just
    // the one Fail event.
    EXPECT_EQ(AnalyticsLines().size(), 1u) << "writing resumes once the file can be written";
}

TEST(SocialSdk, InitCompletesInALaterFrameAndVisibilityFollowsTheWindow) {
    GameHarness game;
    g_inits = 0;
    g_shown.clear();
    game.Frames(1);
    SocialSdk::Init(&CountInit, &RecordShown);
    EXPECT_EQ(g_inits, 0) << "never inside the call";
    EXPECT_FALSE(SocialSdk::IsInitialized());
    AppEvents::Raise(AppEvent::Minimized);
    AppEvents::Raise(AppEvent::FocusLost);  // not a visibility change
    AppEvents::Raise(AppEvent::Restored);
    AppEvents::Raise(AppEvent::Hidden);
    AppEvents::Raise(AppEvent::Shown);
    // Five events give four entries, since FocusLost adds none: Minimized false, Restored true,
    // Hidden false, Shown true. They arrive even though initialisation has not completed yet.
    EXPECT_EQ(g_shown, (std::vector<bool>{false, true, false, true}));
    game.Frames(1);
    EXPECT_EQ(g_inits, 1);
    EXPECT_TRUE(SocialSdk::IsInitialized());
    game.Frames(3);
    EXPECT_EQ(g_inits, 1) << "once";

    SocialSdk::Reset();
    SocialSdk::SetInitFails(true);
    SocialSdk::Init(&CountInit, nullptr);
    AppEvents::Raise(AppEvent::Hidden);  // no visibility callback: nothing to call
    game.Frames(2);
    // The callback runs after a failed initialisation too, taking the count from 1 to 2. Whether
    // it succeeded has to be read from IsInitialized.
    EXPECT_EQ(g_inits, 2);
    EXPECT_FALSE(SocialSdk::IsInitialized());
    AppEvents::Reset();
}
