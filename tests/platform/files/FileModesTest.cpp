// Files and folders the game makes for the player are theirs alone, whatever the umask; a link
// where the analytics log belongs is never written through.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/Log.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/app/SessionRecorder.h"
#include "platform/app/TraceFile.h"
#include "platform/files/Files.h"
#include "platform/loop/Application.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {
// The mask drops the set-id and sticky bits, so only the nine read, write and execute bits are
// compared.
fs::perms Mode(const fs::path& path) { return fs::status(path).permissions() & fs::perms::all; }

// The umask belongs to the whole process. Restoring it in the destructor also covers an ASSERT
// that leaves the test early.
struct Umask {
    explicit Umask(mode_t mask) : before(::umask(mask)) {}
    ~Umask() { ::umask(before); }
    mode_t before;
};
}  // namespace

TEST(FileModes, WhatTheGameCreatesIsTheOwnersOnlyUnderAnyUmask) {
    TempDir dir;
    const fs::path data = dir / "new" / "data";
    {
        // A zero mask takes no bits away, so the modes checked below are the ones the code asked
        // for. Under a mask of 077 even a file requested as 0666 would come out as 0600 and hide
        // the difference.
        Umask open(0);
        Application::SetPersistentDataPath(data);
        AnalyticsSdk::Initialize();
        std::string error;
        ASSERT_TRUE(TraceFile::Open((dir / "trace.jsonl").string(), error)) << error;
        TraceFile::Close();
        ASSERT_TRUE(SessionRecorder::Open((dir / "session.txt").string(), {}, error)) << error;
        SessionRecorder::Close();
    }
    EXPECT_EQ(Mode(dir / "new"), fs::perms(0700));
    EXPECT_EQ(Mode(data), fs::perms(0700));
    EXPECT_EQ(Mode(data / "analytics.jsonl"), fs::perms(0600));
    EXPECT_EQ(Mode(dir / "trace.jsonl"), fs::perms(0600));
    EXPECT_EQ(Mode(dir / "session.txt"), fs::perms(0600));
    Application::SetPersistentDataPath(dir.path());
}

TEST(FileModes, AnalyticsAreAppendedOnlyToARegularFile) {
    TempDir dir, outside;
    Files::WriteAtomically(outside / "theirs", "keep");
    fs::create_symlink(outside / "theirs", dir / "analytics.jsonl");
    Application::SetPersistentDataPath(dir.path());
    // Reset comes after the path is set and before the first Initialize, so a start made by an
    // earlier test does not count here.
    AnalyticsSdk::Reset();
    LogCapture log;
    AnalyticsSdk::Initialize();
    // A second start must not report the refused link again: the error count below stays at one.
    AnalyticsSdk::Initialize();
    EXPECT_EQ(Files::ReadAll(outside / "theirs"), "keep");
    // The link itself must also survive, not be replaced by a fresh log.
    EXPECT_TRUE(fs::is_symlink(dir / "analytics.jsonl"));
    EXPECT_EQ(log.Count(LogLevel::Error, "not a regular file"), 1) << log.Text();
    AnalyticsSdk::Reset();
}
