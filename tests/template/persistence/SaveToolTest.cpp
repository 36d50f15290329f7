// The ballchain-save program run as its users run it, on a data folder made by the game's assets.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <string>

#include "SaveableFixture.h"
#include "persistence/LevelProgression.h"
#include "persistence/Resource.h"
#include "platform/files/Files.h"
#include "support/Command.h"

using MorvGames::SaveSystem::LevelProgression;
using MorvGames::SaveSystem::Resource;
namespace fs = std::filesystem;

namespace {
// `out` holds standard output and standard error together, because `Tool` merges them.
struct Result {
    int status;
    std::string out;
};

std::string Quote(const fs::path& path) { return ShellQuote(path.string()); }

// The line of `out` that starts with `start`, or "".
std::string LineOf(const std::string& out, const std::string& start) {
    // The last line counts even without a line end: in "a\nbc" the second pass finds no further
    // '\n', takes "bc" to the end, and the loop stops after testing it.
    for (std::size_t at = 0; at < out.size();) {
        std::size_t end = out.find('\n', at);
        std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // `rfind` with position 0 can match only at the start of the line, so this is a prefix
        // test that does not search the rest.
        if (line.rfind(start, 0) == 0) return line;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return "";
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Maps each entry's name to its bytes, without descending into folders. Two equal snapshots mean
// that no file was added, removed, renamed or changed in between.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = Files::ReadAll(entry.path());
    }
    return files;
}
}  // namespace

class SaveTool : public SaveableFixture {
protected:
    // The asset files have to be written before the assets are requested. Each setter then saves,
    // so both tests' data files, with 42 and 7, exist before a test body starts.
    void SetUp() override {
        SaveableFixture::SetUp();
        WriteAssetFile("Coins", R"("maximum": 100)", "Resource");
        WriteAssetFile("Level", "", "LevelProgression");
        Asset<Resource>("Coins").SetAmount(42);
        Asset<LevelProgression>("Level").SetCurrentLevel(7);
    }

    Result Tool(const std::string& args) const {
        // `BALLCHAIN_SAVE_TOOL` is a string literal joined to its neighbours at compile time.
        // `args` goes to the shell as it is, so callers have to quote the paths in it.
        std::string command = "BALLCHAIN_ASSETS=" + Quote(assets.path()) + " " BALLCHAIN_SAVE_TOOL " " + args + " 2>&1";
        const CommandResult run = RunCommand(command);
        return {run.exitCode, run.output};
    }
};

TEST_F(SaveTool, ListNamesEachFilesAssetAndVerdictAndChangesNothing) {
    std::string damaged = Files::ReadAll(StoredFile("Level"));
    // Byte 60 is byte 28 of the ciphertext, in its second block. That block holds the 4-byte
    // record and the start of the digest, so length and tag still decrypt correctly and the damage
    // shows up at the digest.
    damaged[60] ^= 1;
    Files::WriteAtomically(StoredFile("Level"), damaged);
    Files::WriteAtomically(data / "stranger", "not ours");
    Files::WriteAtomically(data / ("temp" + StoredFile("Coins").filename().string()), "abcd");
    const auto before = Snapshot(data.path());

    Result list = Tool("list " + Quote(data.path()));
    // A damaged save in the folder does not make `list` fail; the verdict stands only in the line
    // of that file.
    EXPECT_EQ(list.status, 0) << list.out;
    const std::string coins = StoredFile("Coins").filename().string();
    const std::string level = StoredFile("Level").filename().string();
    // The space after the name makes the whole name match, so a longer name with the same
    // beginning is not taken for it.
    EXPECT_TRUE(Has(LineOf(list.out, coins + " "), "Coins (Resource)")) << list.out;
    EXPECT_TRUE(Has(LineOf(list.out, coins + " "), " ok")) << list.out;
    EXPECT_TRUE(Has(LineOf(list.out, level + " "), "Level (LevelProgression)")) << list.out;
    EXPECT_TRUE(Has(LineOf(list.out, level + " "), "File destroyed")) << list.out;
    EXPECT_TRUE(Has(LineOf(list.out, "stranger "), " ? ")) << list.out;
    EXPECT_TRUE(Has(LineOf(list.out, "temp" + coins), "plain temporary file of a save")) << list.out;
    // Covers the damaged, the unknown and the temporary file too: listing must neither repair nor
    // delete them.
    EXPECT_EQ(Snapshot(data.path()), before);
}

TEST_F(SaveTool, ShowPrintsTheRecordInHexAndAsFields) {
    Result coins = Tool("show " + Quote(StoredFile("Coins")));
    EXPECT_EQ(coins.status, 0) << coins.out;
    EXPECT_NE(coins.out.find("Coins (Resource), record of 4 bytes"), std::string::npos) << coins.out;
    // 42 is 0x2a, stored as a 4-byte little-endian number, so the low byte comes first at offset
    // 0000.
    EXPECT_NE(coins.out.find("0000  2a 00 00 00"), std::string::npos) << coins.out;
    EXPECT_NE(coins.out.find("amount = 42"), std::string::npos) << coins.out;
    EXPECT_NE(Tool("show " + Quote(StoredFile("Level"))).out.find("currentLevel = 7"), std::string::npos);
}

TEST_F(SaveTool, VerifyAndDecryptReportTheExactFailure) {
    EXPECT_EQ(Tool("verify " + Quote(StoredFile("Coins"))).status, 0);
    std::string bytes = Files::ReadAll(StoredFile("Coins"));
    bytes[7] ^= '\x80';  // through the vector into the stored length
    Files::WriteAtomically(data / "bad", bytes);
    Result verify = Tool("verify " + Quote(data / "bad"));
    // Status 1 stands for a save that does not verify; the unknown command at the end of this test
    // gives 2.
    EXPECT_EQ(verify.status, 1);
    EXPECT_NE(verify.out.find(": File size mismatch"), std::string::npos) << verify.out;

    Result decrypt = Tool("decrypt " + Quote(data / "bad") + " " + Quote(assets / "out"));
    EXPECT_EQ(decrypt.status, 1);
    EXPECT_FALSE(Files::Exists(assets / "out")) << "no unverified payload is left behind";

    // `encrypt` takes arbitrary bytes, not just the record of an asset, and the same `out` path
    // that failed above can be used again.
    Files::WriteAtomically(assets / "plain", "any bytes at all");
    EXPECT_EQ(Tool("encrypt " + Quote(assets / "plain") + " " + Quote(assets / "sealed")).status, 0);
    EXPECT_EQ(Tool("decrypt " + Quote(assets / "sealed") + " " + Quote(assets / "out")).status, 0);
    EXPECT_EQ(Files::ReadAll(assets / "out"), "any bytes at all");
    EXPECT_EQ(Tool("frobnicate").status, 2);
}

// The preference store, a readme, a folder: each is named for what it is, never reported as a
// save that fails to decrypt; verify fails only for a damaged save.
TEST_F(SaveTool, FilesThatAreNoSavesAreReportedAsWhatTheyAre) {
    Files::WriteAtomically(data / "prefs.json", R"({"CurrentLevel": 3})");
    Files::WriteAtomically(data / "prefs.json.damaged", "{\"CurrentLev");
    // 96 bytes is exactly the size of a save with a 4-byte record, so the size alone cannot tell
    // this file from a save.
    Files::WriteAtomically(data / "readme.txt", std::string(96, 'r'));
    fs::create_directory(data / "notes");
    std::string damaged = Files::ReadAll(StoredFile("Level"));
    damaged[60] ^= 1;
    Files::WriteAtomically(StoredFile("Level"), damaged);

    Result list = Tool("list " + Quote(data.path()));
    EXPECT_EQ(list.status, 0) << list.out;
    EXPECT_TRUE(Has(LineOf(list.out, "prefs.json "), "the preference store")) << list.out;
    // Starts with the name of the preference store, so the two lines are told apart by the space
    // after each name.
    EXPECT_TRUE(Has(LineOf(list.out, "prefs.json.damaged "), "damaged preference store")) << list.out;
    EXPECT_TRUE(Has(LineOf(list.out, "readme.txt "), "not a save file")) << list.out;
    EXPECT_TRUE(Has(LineOf(list.out, "notes "), "a folder")) << list.out;
    // `LineOf` gives "" for a missing line, which would pass these checks too; the expectations
    // above already require that the three lines exist.
    for (const char* other : {"prefs.json ", "readme.txt ", "notes "}) {
        EXPECT_FALSE(Has(LineOf(list.out, other), "destroyed")) << list.out;
        EXPECT_FALSE(Has(LineOf(list.out, other), "cipher")) << list.out;
    }

    struct Case {
        fs::path file;
        // 0 covers a good save as well as a file that is no save, 1 a damaged save, and 2 a path
        // where nothing exists.
        int status;
        const char* says;
    };
    for (const Case& c : {Case{data / "prefs.json", 0, "not a save file (the preference store)"},
                          Case{data / "readme.txt", 0, "not a save file"}, Case{data / "notes", 0, "not a save file"},
                          Case{StoredFile("Coins"), 0, ": ok"}, Case{StoredFile("Level"), 1, "File destroyed"},
                          Case{data / "missing", 2, "no such file"}}) {
        Result verify = Tool("verify " + Quote(c.file));
        EXPECT_EQ(verify.status, c.status) << c.file << "\n" << verify.out;
        EXPECT_TRUE(Has(verify.out, c.says)) << c.file << "\n" << verify.out;
    }
}

// A failed decrypt leaves OUT as it was and removes only what the tool itself made.
TEST_F(SaveTool, DecryptNeverDestroysItsOutput) {
    std::string damaged = Files::ReadAll(StoredFile("Level"));
    damaged[60] ^= 1;
    Files::WriteAtomically(data / "damaged", damaged);
    Files::WriteAtomically(assets / "unrelated", "keep me");
    // The FIFO lies in the assets folder, outside `data`, because `Snapshot` reads each entry and
    // opening a FIFO for reading would wait for a writer.
    ASSERT_EQ(::mkfifo((assets / "fifo").c_str(), 0600), 0);
    const fs::path coins = StoredFile("Coins");
    // Names the same file through an extra "." component, so comparing the two paths as text would
    // not show that OUT is IN.
    const fs::path coinsAgain = data / "." / coins.filename();

    struct Case {
        const char* what;
        fs::path in, out;
    };
    for (const Case& c : {Case{"OUT is IN", coins, coins}, Case{"OUT is IN by another name", coins, coinsAgain},
                          Case{"IN does not verify", data / "damaged", assets / "unrelated"},
                          Case{"OUT is a FIFO", coins, assets / "fifo"}}) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, and covers both the good save and the damaged copy, which lie
        // in `data`.
        const auto dataBefore = Snapshot(data.path());
        Result decrypt = Tool("decrypt " + Quote(c.in) + " " + Quote(c.out));
        // Only a nonzero status is required, since the cases fail for different reasons.
        EXPECT_NE(decrypt.status, 0) << decrypt.out;
        EXPECT_EQ(Snapshot(data.path()), dataBefore);
        EXPECT_EQ(Files::ReadAll(assets / "unrelated"), "keep me");
        EXPECT_EQ(fs::status(assets / "fifo").type(), fs::file_type::fifo);
        // Reads the save back through decryption, so the file has to be usable and not merely
        // present.
        EXPECT_EQ(StoredValue("Coins"), 42);
    }
}

// OUT is replaced only when it is a regular file or absent: a link, wherever it leads, is left
// as it was with the file behind it, and - writes to standard output.
TEST_F(SaveTool, EncryptAndDecryptNeverReplaceALink) {
    Files::WriteAtomically(assets / "theirs", "keep");
    Files::WriteAtomically(assets / "plain", "abcd");
    fs::create_symlink(assets / "theirs", assets / "link");
    // The target does not exist; writing through this link would create it, which the check on
    // "nowhere" below would notice.
    fs::create_symlink(assets / "nowhere", assets / "dangling");
    for (const char* command : {"decrypt", "encrypt"}) {
        const fs::path in = std::string(command) == "decrypt" ? StoredFile("Coins") : assets / "plain";
        for (const char* out : {"link", "dangling"}) {
            SCOPED_TRACE(std::string(command) + " to " + out);
            Result run = Tool(std::string(command) + " " + Quote(in) + " " + Quote(assets / out));
            // The refusal gives status 2, unlike the 1 of a save that does not verify.
            EXPECT_EQ(run.status, 2) << run.out;
            EXPECT_TRUE(Has(run.out, "a link, not a regular file")) << run.out;
            // Looks at the link itself without following it, so it fails if a regular file has
            // taken the place of the link.
            EXPECT_TRUE(fs::is_symlink(assets / out));
        }
    }
    EXPECT_EQ(Files::ReadAll(assets / "theirs"), "keep");
    EXPECT_FALSE(fs::exists(assets / "nowhere"));

    Result toOutput = Tool("decrypt " + Quote(StoredFile("Coins")) + " -");
    EXPECT_EQ(toOutput.status, 0);
    // The length 4 is given explicitly, as the zero bytes would otherwise end the string after the
    // first character. Standard error is merged into `out`, so the tool may print no message
    // beside the payload.
    EXPECT_EQ(toOutput.out, std::string("\x2a\0\0\0", 4));
    // The first command sends the encrypted bytes to a file through the shell, and && starts the
    // second only if that succeeded.
    EXPECT_EQ(RunCommand("BALLCHAIN_ASSETS=" + Quote(assets.path()) + " " BALLCHAIN_SAVE_TOOL " encrypt " +
                         Quote(assets / "plain") + " - > " + Quote(assets / "sealed") +
                         " && " BALLCHAIN_SAVE_TOOL " decrypt " + Quote(assets / "sealed") + " -")
                  .output,
              "abcd");
}

// Any file the user names is judged as a save, whatever its name or size; only the names the
// game gives its other files are "not a save file".
TEST_F(SaveTool, VerifyJudgesADamagedCopyUnderAnyNameAsDamaged) {
    std::string bytes = Files::ReadAll(StoredFile("Coins"));
    // Copied before the bit is flipped, so this copy is damaged by its length alone: 90 - 32 = 58
    // bytes of ciphertext are not a multiple of 16.
    const std::string truncated = bytes.substr(0, 90);
    bytes[60] ^= 1;
    for (const char* name : {"trunccopy", "my save.bak", "out.enc"}) {
        Files::WriteAtomically(assets / name, truncated);
        Result verify = Tool("verify " + Quote(assets / name));
        EXPECT_EQ(verify.status, 1) << name << "\n" << verify.out;
    }
    // 96 + 32 = 128 bytes leave 96 of ciphertext, still whole blocks, so the length by itself does
    // not rule the file out as a save.
    Files::WriteAtomically(assets / (StoredFile("Coins").filename().string() + ".big"), bytes + std::string(32, 'x'));
    EXPECT_EQ(Tool("verify " + Quote(assets / (StoredFile("Coins").filename().string() + ".big"))).status, 1);
    Files::WriteAtomically(data / "analytics.jsonl", "{\"call\":\"initialize\"}\n");
    Result analytics = Tool("verify " + Quote(data / "analytics.jsonl"));
    // Status 0, because a file recognized as the analytics log is not judged as a save.
    EXPECT_EQ(analytics.status, 0);
    EXPECT_TRUE(Has(analytics.out, "not a save file (the analytics log)")) << analytics.out;
}
