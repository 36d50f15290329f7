// The plain record of a save lives in memory only, and what is stored is judged by what the
// asset reads of it.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SaveableFixture.h"
#include "persistence/Encryption.h"
#include "persistence/Resource.h"
#include "persistence/Saveable.h"
#include "platform/Log.h"
#include "platform/files/Files.h"

using MorvGames::SaveSystem::Encryption;
using MorvGames::SaveSystem::Resource;
using MorvGames::SaveSystem::Saveable;
namespace fs = std::filesystem;

namespace {
const std::string kCoins = R"("minimum": 0, "maximum": 100, "amount": 3)";

// The names of the files made in a folder while it is watched.
class FolderWatch {
public:
    explicit FolderWatch(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK)) {
        ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    }
    ~FolderWatch() { ::close(fd_); }
    std::vector<std::string> Made() {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[8192];
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                auto* event = reinterpret_cast<inotify_event*>(at);
                if (event->len > 0) names.emplace_back(event->name);
                at += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

private:
    int fd_;
};

void StoreRecord(const fs::path& stored, const std::string& record) {
    TempDir scratch;
    Files::WriteAtomically(scratch / "plain", record);
    Encryption::EncryptFile(scratch / "plain", stored, Saveable::Password());
}
}  // namespace

using SaveableRecord = SaveableFixture;

// Before, each save and load wrote the record in the clear to temp<name> in the data folder.
TEST_F(SaveableRecord, ThePlainRecordNeverTouchesTheDisk) {
    WriteAssetFile("Coins", kCoins, "Resource");
    const std::string stored = StoredFile("Coins").filename().string();
    FolderWatch watch(data.path());
    Asset<Resource>("Coins").SetAmount(42);
    NextRun();
    EXPECT_EQ(Asset<Resource>("Coins").Amount(), 42);
    for (const std::string& name : watch.Made()) {
        // Only the encrypted file, first under its temporary name, then renamed into place.
        EXPECT_TRUE(name == stored || name.rfind("." + stored + ".tmp-", 0) == 0) << name;
    }
    EXPECT_EQ(DataFiles(), std::vector<std::string>{stored});
}

// Files left by runs cut short (an earlier version's plain temp<n>, an unfinished replacement)
// are removed when the asset is loaded, before any save; a link at such a name is not
// followed, and neither it nor what it leads to is touched.
TEST_F(SaveableRecord, LeftoversOfRunsCutShortAreRemovedAtStartLinksLeftAlone) {
    WriteAssetFile("Coins", kCoins, "Resource");
    const std::string stored = StoredFile("Coins").filename().string();
    const fs::path temp = data / ("temp" + stored), unfinished = data / ("." + stored + ".tmp-123-abc");
    TempDir outside;
    Files::WriteAtomically(outside / "theirs", "keep");
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "link" : "regular file");
        for (const fs::path& leftover : {temp, unfinished}) {
            if (link)
                fs::create_symlink(outside / "theirs", leftover);
            else
                Files::WriteAtomically(leftover, std::string("*\0\0\0", 4));
        }
        NextRun();
        for (const fs::path& leftover : {temp, unfinished}) {
            EXPECT_EQ(fs::is_symlink(leftover), link) << leftover;
            EXPECT_EQ(fs::exists(fs::symlink_status(leftover)), link) << leftover;
        }
        Asset<Resource>("Coins").SetAmount(7);
        EXPECT_EQ(Files::ReadAll(outside / "theirs"), "keep");
        EXPECT_EQ(StoredValue("Coins"), 7);
    }
}

// A link where the save belongs is neither read, deleted nor replaced; the load and the saves
// warn once each.
TEST_F(SaveableRecord, ALinkAtTheSaveIsNeverWrittenThrough) {
    WriteAssetFile("Coins", kCoins, "Resource");
    TempDir outside;
    Files::WriteAtomically(outside / "theirs", "keep");
    fs::create_symlink(outside / "theirs", StoredFile("Coins"));
    LogCapture log;
    NextRun();
    Asset<Resource>("Coins").SetAmount(5);
    Asset<Resource>("Coins").SetAmount(6);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Coins"), 2) << "one for the load, one for all the saves\n" << log.Text();
    EXPECT_TRUE(fs::is_symlink(StoredFile("Coins")));
    EXPECT_EQ(Files::ReadAll(outside / "theirs"), "keep");
}

TEST_F(SaveableRecord, ARecordLongerThanTheAssetReadsIsUsedWithAWarning) {
    WriteAssetFile("Coins", kCoins, "Resource");
    StoreRecord(StoredFile("Coins"), std::string("\x2a\0\0\0\x01\0\0\0", 8));
    LogCapture log;
    NextRun();
    EXPECT_EQ(Asset<Resource>("Coins").Amount(), 42);
    EXPECT_EQ(log.Count(LogLevel::Warning, "holds a record of 8 bytes, of which 4 are read"), 1) << log.Text();
}

// A stored length past the cap is refused before anything is allocated for it; the file is
// kept beside, and the asset starts afresh and saves again.
TEST_F(SaveableRecord, ARecordPastTheCapIsSetAsideUnread) {
    WriteAssetFile("Coins", kCoins, "Resource");
    StoreRecord(StoredFile("Coins"), std::string(Saveable::kMaxRecord + 1, '\x01'));
    const std::string original = Files::ReadAll(StoredFile("Coins"));
    LogCapture log;
    NextRun();
    Resource& coins = Asset<Resource>("Coins");
    EXPECT_EQ(coins.Amount(), 3);
    EXPECT_EQ(log.Count(LogLevel::Warning, "is not read (the record is 65537 bytes, more than the 65536"), 1)
        << log.Text();
    const fs::path aside = StoredFile("Coins").string() + ".toolong";
    ASSERT_TRUE(Files::Exists(aside)) << log.Text();
    EXPECT_EQ(Files::ReadAll(aside), original);
    coins.SetAmount(9);
    EXPECT_EQ(StoredValue("Coins"), 9);
}
