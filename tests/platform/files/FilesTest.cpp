#include "platform/files/Files.h"

#include <gtest/gtest.h>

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

// A writer killed before Commit() leaves its temporary file; the next write must take it over
// rather than add one more file per crash.
TEST(Files, LeftoverOfAKilledWriterIsTakenOverNotPiledUp) {
    TempDir dir;
    Files::WriteAtomically(dir / ".a.txt.tmp", "left by a crashed writer, longer than the new content");
    Files::WriteAtomically(dir / "a.txt", "new");
    EXPECT_EQ(Files::ReadAll(dir / "a.txt"), "new");
    int entries = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1);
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
