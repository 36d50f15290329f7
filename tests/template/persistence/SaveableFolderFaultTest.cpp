// A data folder that cannot be written, or holds something else where a save belongs: the game
// plays on, says so once, and no save is lost.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "SaveableFixture.h"
#include "persistence/Resource.h"
#include "persistence/Saveable.h"
#include "platform/Log.h"
#include "platform/files/Files.h"
#include "platform/loop/Application.h"
#include "support/FolderFaults.h"

using MorvGames::SaveSystem::Resource;
using MorvGames::SaveSystem::Saveable;
namespace fs = std::filesystem;

namespace {
const std::string kCoins = R"("minimum": 0, "maximum": 100, "amount": 3)";

// A fault put on the data folder; returns why it cannot be made here ("" when it holds). The
// returned object undoes it when released.
struct Fault {
    const char* name;
    bool savesWork;  // whether saves can be written with the fault in place
    std::function<std::string(const fs::path& folder, const fs::path& stored, std::shared_ptr<void>& undo)> apply;
};

fs::path TemporaryOf(const fs::path& stored) { return stored.parent_path() / ("temp" + stored.filename().string()); }

const Fault kAroundAGoodSave[] = {
    {"TemporaryPathIsAFolder", true,
     [](const fs::path&, const fs::path& stored, std::shared_ptr<void>&) {
         fs::create_directory(TemporaryOf(stored));
         return std::string();
     }},
    {"TemporaryPathIsAFifo", true,
     [](const fs::path&, const fs::path& stored, std::shared_ptr<void>&) {
         return ::mkfifo(TemporaryOf(stored).c_str(), 0600) == 0 ? std::string() : std::string("mkfifo refused");
     }},
    {"ReadOnlyFolder", false,
     [](const fs::path& folder, const fs::path&, std::shared_ptr<void>& undo) {
         auto readOnly = std::make_shared<ReadOnlyFolder>(folder);
         undo = readOnly;
         return readOnly->held() ? std::string() : readOnly->refusal();
     }},
};

void Undo(const fs::path& stored, std::shared_ptr<void>& undo) {
    undo.reset();
    std::error_code ignored;
    fs::remove(TemporaryOf(stored), ignored);
}
}  // namespace

class SaveableAroundAGoodSave : public SaveableFixture, public testing::WithParamInterface<Fault> {};

// The save is decrypted into memory, so nothing in the folder has to be writable to load it:
// the stored value is played with, and only the saves (when they cannot be written) warn.
TEST_P(SaveableAroundAGoodSave, LoadsTheSaveWarnsOnceAndPlaysOn) {
    WriteAssetFile("Coins", kCoins, "Resource");
    Asset<Resource>("Coins").SetAmount(42);
    const fs::path stored = StoredFile("Coins");
    const std::string saved = Files::ReadAll(stored);

    std::shared_ptr<void> undo;
    if (std::string refusal = GetParam().apply(data.path(), stored, undo); !refusal.empty()) GTEST_SKIP() << refusal;
    const auto temporaryType = fs::symlink_status(TemporaryOf(stored)).type();
    LogCapture log;
    NextRun();
    Resource& coins = Asset<Resource>("Coins");
    EXPECT_EQ(coins.Amount(), 42) << log.Text();
    coins.SetAmount(5);
    coins.SetAmount(6);
    EXPECT_EQ(coins.Amount(), 6) << "the game plays on";
    EXPECT_EQ(log.Count(LogLevel::Warning, "Coins"), GetParam().savesWork ? 0 : 1) << log.Text();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
    EXPECT_EQ(fs::symlink_status(TemporaryOf(stored)).type(), temporaryType) << "only a regular file is removed";
    if (!GetParam().savesWork) {
        EXPECT_EQ(Files::ReadAll(stored), saved) << "the good save is neither deleted nor overwritten";
    }

    Undo(stored, undo);
    NextRun();
    EXPECT_EQ(Asset<Resource>("Coins").Amount(), GetParam().savesWork ? 6 : 42);
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveableAroundAGoodSave, testing::ValuesIn(kAroundAGoodSave),
                         [](const testing::TestParamInfo<Fault>& param) { return std::string(param.param.name); });

using SaveableFolderFaults = SaveableFixture;

// A full disk refuses every save, but not the load.
TEST_F(SaveableFolderFaults, AFullDiskKeepsTheSave) {
    SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.refusal();
    Application::SetPersistentDataPath(disk.path());
    WriteAssetFile("Coins", kCoins, "Resource");
    Asset<Resource>("Coins").SetAmount(42);
    const fs::path stored = disk / Saveable::FileNameFor("Coins");
    const std::string saved = Files::ReadAll(stored);

    disk.Fill();
    LogCapture log;
    NextRun();
    Resource& coins = Asset<Resource>("Coins");
    EXPECT_EQ(coins.Amount(), 42) << "loading needs no room on the disk";
    coins.SetAmount(5);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Coins"), 1) << log.Text();
    EXPECT_EQ(Files::ReadAll(stored), saved);

    disk.Free();
    NextRun();
    EXPECT_EQ(Asset<Resource>("Coins").Amount(), 42);
    Application::SetPersistentDataPath(data.path());
}

// Something that is not a save where the save belongs is left as it is, and never waited on.
TEST_F(SaveableFolderFaults, AFolderOrAFifoAtTheSavePathIsKept) {
    WriteAssetFile("Coins", kCoins, "Resource");
    const fs::path stored = StoredFile("Coins");
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "fifo" : "folder");
        if (fifo) {
            ASSERT_EQ(::mkfifo(stored.c_str(), 0600), 0);
        } else {
            fs::create_directory(stored);
            Files::WriteAtomically(stored / "keep", "mine");
        }
        LogCapture log;
        NextRun();  // a FIFO must not hang the load
        Resource& coins = Asset<Resource>("Coins");
        EXPECT_EQ(coins.Amount(), 3);
        coins.SetAmount(5);
        coins.SetAmount(6);
        EXPECT_EQ(log.Count(LogLevel::Warning, "Coins"), 2) << log.Text();
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
        EXPECT_EQ(fs::status(stored).type(), fifo ? fs::file_type::fifo : fs::file_type::directory);
        if (!fifo) {
            EXPECT_EQ(Files::ReadAll(stored / "keep"), "mine");
        }
        fs::remove_all(stored);
    }
}

// A player's data is theirs alone.
TEST_F(SaveableFolderFaults, SavesAndTheFolderAreTheOwnersOnly) {
    const fs::path folder = data / "fresh";
    Application::SetPersistentDataPath(folder);
    WriteAssetFile("Coins", kCoins, "Resource");
    Asset<Resource>("Coins").SetAmount(42);
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder / Saveable::FileNameFor("Coins")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    Application::SetPersistentDataPath(data.path());
}

// Another program (a second copy of the game, a restored backup) wrote the save after this run
// read it: that file is kept beside the new one, with one warning, instead of being written over.
TEST_F(SaveableFolderFaults, ASaveReplacedSinceItWasReadIsKeptBesideTheNewOne) {
    WriteAssetFile("Coins", kCoins, "Resource");
    Resource& coins = Asset<Resource>("Coins");
    coins.SetAmount(42);
    const fs::path stored = StoredFile("Coins");
    const std::string theirs = Files::ReadAll(stored);
    coins.SetAmount(43);
    Files::WriteAtomically(stored, theirs);  // the other program puts its 42 back

    LogCapture log;
    coins.SetAmount(44);
    coins.SetAmount(45);
    EXPECT_EQ(log.Count(LogLevel::Warning, "replaced"), 1) << log.Text();
    EXPECT_EQ(StoredValue("Coins"), 45);
    const fs::path aside = stored.string() + ".replaced";
    ASSERT_TRUE(Files::Exists(aside)) << log.Text();
    EXPECT_EQ(Files::ReadAll(aside), theirs);
}
