// The save format and the file names checked against the openssl command-line tool, with keys
// derived by the tool itself, so that a mistake shared by our writer and reader cannot hide.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "persistence/Encryption.h"
#include "persistence/TextEncryption.h"
#include "platform/crypto/RandomBytes.h"
#include "platform/files/Files.h"
#include "platform/files/LittleEndian.h"
#include "support/Bytes.h"
#include "support/Command.h"
#include "support/TempDir.h"

using MorvGames::SaveSystem::Encryption;
namespace fs = std::filesystem;

namespace {
// Contains characters a shell would interpret, such as $, & and *, so the tests hand it to the
// tool as hex or through a file and not as text on the command line.
constexpr const char* kPassword = "Tulk$-WXBNp42:~&83{K}T8Y4=6MV?*TDh5r2QHWZNBQ";

// Runs a shell command; returns its standard output, or fails the test.
std::string Shell(const std::string& command) {
    const CommandResult run = RunCommand(command);
    if (run.exitCode != 0) throw std::runtime_error("failed (" + std::to_string(run.exitCode) + "): " + command);
    return run.output;
}

bool HaveOpenssl() { return std::system("openssl version >/dev/null 2>&1") == 0; }

// PBKDF2-HMAC-SHA1, 1000 iterations, 32 bytes, as the tool computes it; hex.
std::string ToolKey(std::string_view salt) {
    // The salt is raw bytes and travels as hex for the same reason as the password.
    std::string out = Shell("openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt hexpass:" + Hex(kPassword) +
                            " -kdfopt hexsalt:" + Hex(salt) + " -kdfopt iter:1000 PBKDF2");
    std::string hex;
    for (char c : out) {
        // The tool prints the key as hex pairs with separators and a line end. Keeping only the
        // hex digits leaves the 64 that -K takes for a 32-byte key.
        if (std::isxdigit(static_cast<unsigned char>(c))) hex += static_cast<char>(std::tolower(c));
    }
    return hex;
}

std::string Sha256ByTool(const fs::path& file) { return Shell("openssl dgst -sha256 -binary '" + file.string() + "'"); }

// Reads eight bytes without checking the length, so the caller has to pass at least that many.
std::uint64_t Load64(std::string_view bytes) {
    return LittleEndian::Load<std::uint64_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()));
}
}  // namespace

class OpensslInterop : public testing::Test {
protected:
    void SetUp() override {
        // Skipping in `SetUp` also keeps the test body from running, so a machine without the tool
        // reports a skip instead of a failure.
        if (!HaveOpenssl()) GTEST_SKIP() << "the openssl command is not installed";
    }
    TempDir dir;
};

TEST_F(OpensslInterop, ToolDecryptsWhatEncryptFileWrites) {
    const std::string payload = RandomText(131073);
    Files::WriteAtomically(dir / "plain", payload);
    Encryption::EncryptFile(dir / "plain", dir / "stored", kPassword);

    const std::string stored = Files::ReadAll(dir / "stored");
    // With -K and -iv the tool expects bare ciphertext, so vector and salt are cut off first.
    Files::WriteAtomically(dir / "cipher", stored.substr(32));
    // The tool checks and removes the padding itself; a wrong key or bad padding normally makes it
    // exit with an error, which `Shell` turns into a failure.
    Shell("openssl enc -d -aes-256-cbc -K " + ToolKey(stored.substr(16, 16)) + " -iv " + Hex(stored.substr(0, 16)) +
          " -in '" + (dir / "cipher").string() + "' -out '" + (dir / "inner").string() + "'");

    const std::string inner = Files::ReadAll(dir / "inner");
    // Has to stop the test on a mismatch, because the slices below rely on this layout: 16 +
    // 131073 + 32 = 131121 bytes.
    ASSERT_EQ(inner.size(), 16 + payload.size() + 32);
    EXPECT_EQ(Load64(inner.substr(0, 8)), payload.size());
    EXPECT_EQ(Load64(inner.substr(8, 8)), Encryption::FcTag);
    // Compared inside `EXPECT_TRUE` so that a mismatch does not print the whole random payload.
    EXPECT_TRUE(inner.substr(16, payload.size()) == payload);
    EXPECT_EQ(Hex(inner.substr(16 + payload.size())), Hex(Sha256ByTool(dir / "plain")));
}

TEST_F(OpensslInterop, DecryptFileReadsWhatTheToolWrites) {
    const std::string payload = RandomText(5000);
    const std::string iv = RandomText(16), salt = RandomText(16);
    Files::WriteAtomically(dir / "plain", payload);
    std::string inner(16, '\0');
    // The length field is 8 bytes, so the width is named here instead of being taken from the type
    // of `size()`.
    LittleEndian::Store<std::uint64_t>(payload.size(), reinterpret_cast<std::uint8_t*>(inner.data()));
    LittleEndian::Store(Encryption::FcTag, reinterpret_cast<std::uint8_t*>(inner.data() + 8));
    inner += payload + Sha256ByTool(dir / "plain");
    Files::WriteAtomically(dir / "inner", inner);

    // The tool pads by default: 16 + 5000 + 32 = 5048 bytes become 5056 of ciphertext, and the
    // stored file is 5088 bytes long.
    Shell("openssl enc -aes-256-cbc -K " + ToolKey(salt) + " -iv " + Hex(iv) + " -in '" + (dir / "inner").string() +
          "' -out '" + (dir / "cipher").string() + "'");
    Files::WriteAtomically(dir / "stored", iv + salt + Files::ReadAll(dir / "cipher"));

    Encryption::DecryptFile(dir / "stored", dir / "restored", kPassword);
    EXPECT_TRUE(Files::ReadAll(dir / "restored") == payload);
}

TEST_F(OpensslInterop, FileNamesAreTripleDesOfTheNameUnderTheMd5OfThePassword) {
    Files::WriteAtomically(dir / "password", kPassword);
    // The 16-byte MD5 digest is exactly the key length of two-key triple DES.
    const std::string key = Hex(Shell("openssl dgst -md5 -binary '" + (dir / "password").string() + "'"));
    for (std::string name : {"Resource", "Level Progression", "Coins+Gems/Stars"}) {
        Files::WriteAtomically(dir / "name", name);
        std::string base64 = Shell("openssl enc -des-ede-ecb -nosalt -K " + key + " -in '" + (dir / "name").string() +
                                   "' | openssl base64 -A");
        std::string expected;
        for (char c : base64) {
            // Drops the +, / and = of base64, so the result holds only letters and digits. The
            // last name in the list has + and / in its own text, which are encrypted like the
            // rest.
            if (std::isalnum(static_cast<unsigned char>(c))) expected += c;
        }
        EXPECT_EQ(SO::TextEncryption::Encrypt(name, kPassword), expected) << name;
    }
}
