#include "platform/files/Files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "support/TempDir.h"

TEST(Files, WriteAtomicallyReplacesContentAndLeavesNoTemporaryFile) {
    TempDir dir;
    Files::WriteAtomically(dir / "a.txt", "old");
    Files::WriteAtomically(dir / "a.txt", "new content");
    EXPECT_EQ(Files::ReadAll(dir / "a.txt"), "new content");
    int entries = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(Files, AbandonedWriterKeepsTheOldFile) {
    TempDir dir;
    Files::WriteAtomically(dir / "a.txt", "old");
    {
        AtomicFileWriter writer(dir / "a.txt");
        writer.Write("half of the new");
    }
    EXPECT_EQ(Files::ReadAll(dir / "a.txt"), "old");
}

TEST(Files, ErrorsNameTheFile) {
    TempDir dir;
    try {
        Files::ReadAll(dir / "missing.bin");
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("missing.bin"), std::string::npos);
    }
    EXPECT_THROW(Files::WriteAtomically(dir / "no-such-folder" / "x", "y"), FileError);
}

namespace {
std::set<std::string> Names(const TempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.insert(entry.path().filename());
    return names;
}
}  // namespace

// Writers killed before Commit() leave their temporary files; the next write removes them rather
// than add one more file per crash, but never a live writer's (it holds its file's lock), nor
// anything that is not a regular file.
TEST(Files, LeftoversOfKilledWritersAreRemovedNotPiledUp) {
    TempDir dir;
    Files::WriteAtomically(dir / ".a.txt.tmp", "left by a crashed writer, longer than the new content");
    Files::WriteAtomically(dir / ".a.txt.tmp-123-abc", "left by another");
    Files::WriteAtomically(dir / ".a.txt.tmp-456-def", "a live writer's");
    const int live = ::open((dir / ".a.txt.tmp-456-def").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    std::filesystem::create_directory(dir / ".a.txt.tmp-789-abc");
    Files::WriteAtomically(dir / "a.txt", "new");
    EXPECT_EQ(Files::ReadAll(dir / "a.txt"), "new");
    EXPECT_EQ(Names(dir), (std::set<std::string>{"a.txt", ".a.txt.tmp-456-def", ".a.txt.tmp-789-abc"}));
    ::close(live);
}

// Where the file system makes unnamed files, a write in progress has no name at all: a writer
// killed before Commit() leaves nothing beside the target.
TEST(Files, AWriteInProgressLeavesNothingToFindIfKilled) {
    TempDir dir;
    const int probe = ::open(dir.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0) GTEST_SKIP() << "this file system makes no unnamed files";
    ::close(probe);
    Files::WriteAtomically(dir / "a.txt", "old");
    AtomicFileWriter writer(dir / "a.txt", Files::kPrivateFile);
    writer.Write("the player's plain record");
    EXPECT_EQ(Names(dir), std::set<std::string>{"a.txt"});
    writer.Commit();
    EXPECT_EQ(Names(dir), std::set<std::string>{"a.txt"});
    EXPECT_EQ(Files::ReadAll(dir / "a.txt"), "the player's plain record");
    EXPECT_EQ(std::filesystem::status(dir / "a.txt").permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0600));
}

// A link at the target or beside it is never written through: the file it leads to, outside
// the folder, keeps its content and mode, and a link at the target stays a link.
TEST(Files, NoWriteFollowsALink) {
    TempDir dir, outside;
    Files::WriteAtomically(outside / "theirs", "keep");
    ::chmod((outside / "theirs").c_str(), 0644);
    std::filesystem::create_symlink(outside / "theirs", dir / ".a.txt.tmp");
    Files::WriteAtomically(dir / "a.txt", "new", Files::kPrivateFile);
    EXPECT_EQ(Files::ReadAll(dir / "a.txt"), "new");

    std::filesystem::create_symlink(outside / "theirs", dir / "b.txt");
    EXPECT_THROW(Files::WriteAtomically(dir / "b.txt", "new", Files::kPrivateFile), FileError);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "b.txt"));
    EXPECT_EQ(Files::ReadAll(outside / "theirs"), "keep");
    EXPECT_EQ(std::filesystem::status(outside / "theirs").permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0644));
}

// Set-aside copies stay a few: each new one takes the next number, and the oldest go.
TEST(Files, SetAsideKeepsTheNewestFew) {
    TempDir dir;
    for (int i = 1; i <= 5; ++i) {
        Files::WriteAtomically(dir / "save", "version " + std::to_string(i));
        Files::SetAside(dir / "save", ".replaced");
    }
    std::filesystem::create_directory(dir / "other.replaced");
    EXPECT_EQ(Names(dir),
              (std::set<std::string>{"save.replaced.3", "save.replaced.4", "save.replaced.5", "other.replaced"}));
    EXPECT_EQ(Files::ReadAll(dir / "save.replaced.5"), "version 5");
}

// Under any umask, folders made for the player's data are theirs alone, every parent included;
// a folder that was there keeps its mode.
TEST(Files, FoldersMadeAreTheOwnersOnlyWhateverTheUmask) {
    TempDir dir;
    std::filesystem::create_directory(dir / "there");
    ::chmod((dir / "there").c_str(), 0755);
    const mode_t before = ::umask(0);
    Files::CreateFolders(dir / "there" / "a" / "b");
    ::umask(before);
    const auto mode = [&](const char* p) {
        return std::filesystem::status(dir / p).permissions() & std::filesystem::perms::all;
    };
    EXPECT_EQ(mode("there"), std::filesystem::perms(0755));
    EXPECT_EQ(mode("there/a"), std::filesystem::perms(0700));
    EXPECT_EQ(mode("there/a/b"), std::filesystem::perms(0700));
}

TEST(Files, ReadAllWithALimitRefusesALongerFileUnread) {
    TempDir dir;
    Files::WriteAtomically(dir / "big", std::string(1001, 'x'));
    EXPECT_EQ(Files::ReadAll(dir / "big", 1001).size(), 1001u);
    EXPECT_THROW(Files::ReadAll(dir / "big", 1000), FileTooLargeError);
}

TEST(Files, TwoWritersOfOneFileEachReplaceItWhole) {
    TempDir dir;
    AtomicFileWriter first(dir / "a.txt");
    first.Write("first, the longer one");
    {
        AtomicFileWriter second(dir / "a.txt");
        second.Write("second");
        second.Commit();
    }
    EXPECT_EQ(Files::ReadAll(dir / "a.txt"), "second");
    first.Commit();
    EXPECT_EQ(Files::ReadAll(dir / "a.txt"), "first, the longer one");
}
