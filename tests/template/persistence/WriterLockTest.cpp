// One writer per data folder: a copy of the game that finds the folder locked by another plays
// on without writing, and reads back what is stored once it takes over.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "SaveableFixture.h"
#include "persistence/Encryption.h"
#include "persistence/Resource.h"
#include "persistence/Saveable.h"
#include "platform/Log.h"
#include "platform/files/Files.h"
#include "platform/files/PlayerPrefs.h"
#include "platform/files/WriterLock.h"
#include "platform/loop/Application.h"

using MorvGames::SaveSystem::Encryption;
using MorvGames::SaveSystem::Resource;
using MorvGames::SaveSystem::Saveable;

namespace {
// Another copy of the game: its own open of the folder, locked as the game locks it.
struct OtherCopy {
    explicit OtherCopy(const std::filesystem::path& folder) : fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY)) {
        locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~OtherCopy() { End(); }
    void End() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    int fd;
    bool locked = false;
};
}  // namespace

using WriterLockSaves = SaveableFixture;

TEST_F(WriterLockSaves, ASecondCopyWritesNothingAndReadsTheStoreBackWhenItTakesOver) {
    WriteAssetFile("Coins", R"("minimum": 0, "maximum": 100, "amount": 3)", "Resource");
    Asset<Resource>("Coins").SetAmount(42);
    PlayerPrefs::SetInt("CurrentLevel", 3);
    PlayerPrefs::Save();

    WriterLock::Release();  // as if this copy started second
    OtherCopy other(data.path());
    ASSERT_TRUE(other.locked) << "the folder is not held by this process's own open";
    LogCapture log;
    Application::SetPersistentDataPath(data.path());
    EXPECT_FALSE(WriterLock::IsWriter());
    NextRun();
    Resource& coins = Asset<Resource>("Coins");
    EXPECT_EQ(coins.Amount(), 42) << "it plays with what is stored";
    coins.SetAmount(50);
    PlayerPrefs::SetInt("CurrentLevel", 9);
    PlayerPrefs::Save();
    EXPECT_EQ(coins.Amount(), 50) << "and plays on";
    EXPECT_EQ(StoredValue("Coins"), 42) << "but writes nothing";
    EXPECT_EQ(Files::ReadAll(data / "prefs.json"), "{\n  \"CurrentLevel\": 3\n}\n");
    EXPECT_EQ(log.Count(LogLevel::Warning, "its progress is not kept"), 1) << log.Text();

    // The writer stores its own progress and ends.
    Files::WriteAtomically(data / "plain", std::string("\x3c\0\0\0", 4));
    Encryption::EncryptFile(data / "plain", StoredFile("Coins"), Saveable::Password());
    Files::Delete(data / "plain");
    Files::WriteAtomically(data / "prefs.json", R"({"CurrentLevel": 5})");
    other.End();

    coins.SetAmount(55);  // the first save after the lock comes free takes it over
    EXPECT_TRUE(WriterLock::IsWriter());
    EXPECT_EQ(coins.Amount(), 60) << "what the other copy stored counts";
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 5);
    coins.SetAmount(65);
    EXPECT_EQ(StoredValue("Coins"), 65);
    EXPECT_EQ(log.Count(LogLevel::Warning, "replaced"), 0) << log.Text();
}

// The lock is the system's: a copy that ended, however, leaves none behind.
TEST_F(WriterLockSaves, AnEndedCopyLeavesNoLockBehind) {
    WriterLock::Release();
    {
        OtherCopy other(data.path());
        ASSERT_TRUE(other.locked);
        Application::SetPersistentDataPath(data.path());
        ASSERT_EQ(WriterLock::Current(), WriterLock::State::Reader) << "the other copy holds the folder";
        WriterLock::Release();
    }
    Application::SetPersistentDataPath(data.path());
    EXPECT_EQ(WriterLock::Current(), WriterLock::State::Writer);
}

// A backend that decides the writer itself (a browser tab under its page's Web Lock, where every
// tab's files live in memory): the folder's own lock no longer counts, a decided reader writes
// nothing, and when it is made the writer it reads back what the writer before it stored.
TEST_F(WriterLockSaves, ABackendsDecisionStandsAndItsTakeoverReadsTheStoreBack) {
    WriteAssetFile("Coins", R"("minimum": 0, "maximum": 100, "amount": 3)", "Resource");
    Asset<Resource>("Coins").SetAmount(42);
    WriterLock::Decide(WriterLock::State::Reader);
    Application::SetPersistentDataPath(data.path());
    EXPECT_FALSE(WriterLock::MayWrite()) << "the folder is free, but the backend said no";
    Resource& coins = Asset<Resource>("Coins");
    coins.SetAmount(50);
    EXPECT_EQ(StoredValue("Coins"), 42);

    Files::WriteAtomically(data / "plain", std::string("\x3c\0\0\0", 4));  // the writer stores 60
    Encryption::EncryptFile(data / "plain", StoredFile("Coins"), Saveable::Password());
    Files::Delete(data / "plain");
    Files::WriteAtomically(data / "prefs.json", R"({"CurrentLevel": 5})");
    WriterLock::Decide(WriterLock::State::Writer);
    EXPECT_EQ(coins.Amount(), 60);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", 1), 5);
    coins.SetAmount(65);
    EXPECT_EQ(StoredValue("Coins"), 65);

    WriterLock::Decide(WriterLock::State::Writer);  // no change: nothing is read again
    EXPECT_EQ(coins.Amount(), 65);
    WriterLock::LetTheFolderDecide();
}
