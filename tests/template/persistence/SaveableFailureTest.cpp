/*
 * Feeds the save system bad files, changed passwords and failing callbacks, then checks what the
 * asset holds, what is logged and which files remain. Most tests follow one path: write an asset
 * file, put a stored file in place, start another run with NextRun, and look at the asset again. A
 * LogCapture is created before NextRun, because the load that should warn happens inside it.
 * Amounts tell the sources apart: 3 comes from the asset file, while a number such as 42 can only
 * come from a save.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "SaveableFixture.h"
#include "persistence/Encryption.h"
#include "persistence/Resource.h"
#include "persistence/Saveable.h"
#include "platform/Log.h"
#include "platform/crypto/RandomBytes.h"
#include "platform/files/Files.h"
#include "support/Bytes.h"

using MorvGames::SaveSystem::Encryption;
using MorvGames::SaveSystem::Resource;
using MorvGames::SaveSystem::Saveable;

namespace {
const std::string kCoins = R"("minimum": 0, "maximum": 100, "amount": 3)";

// Sets BALLCHAIN_SAVE_PASSWORD for one scope.
struct PasswordSetting {
    // The password also decides the stored file's name, so StoredFile and StoredValue give
    // different answers inside and outside this scope.
    explicit PasswordSetting(const char* value) { ::setenv("BALLCHAIN_SAVE_PASSWORD", value, 1); }
    // Removes the variable instead of restoring an earlier value, so these scopes must not be
    // nested.
    ~PasswordSetting() { ::unsetenv("BALLCHAIN_SAVE_PASSWORD"); }
};

// One way to spoil a stored file. The name becomes part of the test's name, so it must be unique
// and hold only letters and digits; change edits the encrypted bytes in place.
struct BadFile {
    const char* name;
    std::function<void(std::string&)> change;
    const char* error;  // what the warning ends with; "" when only the start is fixed
};

// Reaches the protected operations, to fail inside them.
class Probe : public Saveable {
public:
    using Saveable::Initialize;
    using Saveable::Load;
    using Saveable::Save;
};
}  // namespace

class SaveableBadFiles : public SaveableFixture, public testing::WithParamInterface<BadFile> {};

// The amount goes 3, 42, 3, 5: the default, the save that gets spoiled, the default again once
// that save is rejected, and a new save that the following run reads.
TEST_P(SaveableBadFiles, AreDeletedWithAWarningAndTheAssetKeepsItsValues) {
    WriteAssetFile("Coins", kCoins, "Resource");
    Asset<Resource>("Coins").SetAmount(42);
    std::string bytes = Files::ReadAll(StoredFile("Coins"));
    GetParam().change(bytes);
    Files::WriteAtomically(StoredFile("Coins"), bytes);

    LogCapture log;
    NextRun();
    Resource& coins = Asset<Resource>("Coins");
    EXPECT_EQ(coins.Amount(), 3);
    EXPECT_FALSE(Files::Exists(StoredFile("Coins")));
    EXPECT_EQ(DataFiles(), std::vector<std::string>{}) << "no unverified plain copy is left behind";
    const std::string warning =
        "An error occured while decrypting the saved file for: Coins. File is deleted.\nError: ";
    // Counted first without the reason, so a second warning with a different ending would fail
    // too; for an empty error the next check repeats this one.
    ASSERT_EQ(log.Count(LogLevel::Warning, warning), 1) << log.Text();
    EXPECT_EQ(log.Count(LogLevel::Warning, warning + GetParam().error), 1) << log.Text();
    EXPECT_FALSE(log.Contains("Loading..."));
    EXPECT_FALSE(log.Contains(Saveable::Password())) << "the password is never logged";

    coins.SetAmount(5);  // the next change writes a fresh file
    NextRun();
    EXPECT_EQ(Asset<Resource>("Coins").Amount(), 5);
}

// Damaged flips one bit and keeps the length, whereas Truncated and Empty change the length, and
// their exact error is left open.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveableBadFiles,
    testing::Values(BadFile{"Damaged", [](std::string& b) { b[50] ^= 1; }, "File destroyed"},
                    BadFile{"Truncated", [](std::string& b) { b.pop_back(); }, ""},
                    BadFile{"Empty", [](std::string& b) { b.clear(); }, ""},
                    BadFile{"Foreign", [](std::string& b) { b = RandomText(96); }, "File destroyed"},
                    BadFile{"ImpossibleLength", [](std::string& b) { b[7] ^= '\x80'; }, "File size mismatch"}),
    [](const testing::TestParamInfo<BadFile>& param) { return std::string(param.param.name); });

using SaveableFiles = SaveableFixture;

TEST_F(SaveableFiles, FileWrittenUnderAnotherPasswordIsRejected) {
    WriteAssetFile("Coins", kCoins, "Resource");
    // Four bytes is the length of a proper record, so the password is the only thing wrong with
    // this file.
    Files::WriteAtomically(data / "plain", std::string(4, '\x07'));
    Encryption::EncryptFile(data / "plain", StoredFile("Coins"), "another password");
    Files::Delete(data / "plain");
    LogCapture log;
    NextRun();
    EXPECT_EQ(Asset<Resource>("Coins").Amount(), 3);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Error: File destroyed"), 1);
    EXPECT_FALSE(Files::Exists(StoredFile("Coins")));
}

TEST_F(SaveableFiles, ChangedPasswordNamesOtherFilesAndLeavesTheOldOnesAlone) {
    WriteAssetFile("Coins", kCoins, "Resource");
    Asset<Resource>("Coins").SetAmount(42);
    const auto oldFile = StoredFile("Coins");
    {
        PasswordSetting setting("a different password");
        // If both passwords gave the same name, the steps below would overwrite the first save and
        // prove nothing.
        ASSERT_NE(StoredFile("Coins"), oldFile);
        NextRun();
        EXPECT_EQ(Asset<Resource>("Coins").Amount(), 3) << "the old file is not found";
        Asset<Resource>("Coins").SetAmount(9);
        EXPECT_EQ(StoredValue("Coins"), 9);
    }
    // The first password applies again here, so the same call that gave 9 inside the scope now
    // finds the other file.
    EXPECT_EQ(StoredValue("Coins"), 42) << "neither read nor deleted";
    EXPECT_EQ(DataFiles().size(), 2u);
}

// The record is read as 4 bytes; a shorter one fails in the read, which the engine reports.
TEST_F(SaveableFiles, ShortRecordFailsTheLoadAndRemovesTheTemporaryFile) {
    WriteAssetFile("Coins", kCoins, "Resource");
    // Three bytes, one short of the record, encrypted under the right password: decryption
    // succeeds and the failure comes only when the asset reads its value.
    Files::WriteAtomically(data / "plain", "abc");
    Encryption::EncryptFile(data / "plain", StoredFile("Coins"), Saveable::Password());
    Files::Delete(data / "plain");
    LogCapture log;
    NextRun();
    EXPECT_EQ(Asset<Resource>("Coins").Amount(), 3);
    EXPECT_EQ(log.Count(LogLevel::Error, "Coins"), 1) << log.Text();
    EXPECT_FALSE(log.Contains("Loading..."));
    EXPECT_FALSE(Files::Exists(data / ("temp" + Saveable::FileNameFor("Coins"))));
    EXPECT_TRUE(Files::Exists(StoredFile("Coins"))) << "only a failed decryption deletes";
}

TEST_F(SaveableFiles, FailingWriteReachesTheCallerAndKeepsTheStoredFile) {
    Probe probe;
    probe.setName("Probe");
    probe.Initialize("Probe");
    probe.Save([](BinaryWriter& w) { w.Write(std::int32_t{11}); });
    // Throws after 12 has been handed to the writer, so a save that wrote straight into the stored
    // file would lose the 11.
    EXPECT_THROW(probe.Save([](BinaryWriter& w) {
        w.Write(std::int32_t{12});
        throw std::runtime_error("disk on fire");
    }),
                 std::runtime_error);
    EXPECT_EQ(StoredValue("Probe"), 11);
}

// Both calls return quietly without running into an error, and the read callback is not even
// invoked.
TEST_F(SaveableFiles, NothingIsWrittenOrReadBeforeInitialize) {
    Probe probe;
    bool read = false;
    probe.Save([](BinaryWriter& w) { w.Write(std::int32_t{1}); });
    probe.Load([&](BinaryReader&) { read = true; });
    EXPECT_FALSE(read);
    EXPECT_TRUE(DataFiles().empty());
}
