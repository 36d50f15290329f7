/*
 * Checks the encrypted save format from the outside: real files are written, damaged and decrypted
 * again, then the size, the restored payload or the kind of failure is compared. `SaveFiles`
 * carries a payload through three files, plain to stored to restored, so `Encrypt` has to run
 * before `Edit` or `Decrypt`. `Outcome` turns the way a decryption ends into a string, which lets
 * one damage case list several acceptable endings. The stored layout is a 16-byte vector, a
 * 16-byte salt and the ciphertext, which covers length, tag, payload and digest.
 */
#include "persistence/Encryption.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "persistence/CryptoHelpException.h"
#include "platform/crypto/CipherError.h"
#include "platform/crypto/RandomBytes.h"
#include "platform/files/BinaryReader.h"
#include "platform/files/Files.h"
#include "support/Bytes.h"
#include "support/TempDir.h"

using MorvGames::SaveSystem::CryptoHelpException;
using MorvGames::SaveSystem::Encryption;
namespace fs = std::filesystem;

namespace {
constexpr const char* kPassword = "correct horse";

// The 32 is vector plus salt, the 48 is length (8), tag (8) and digest (32). Padding adds 1 to 16
// bytes, hence the + 1 even on a full block: payload 15 gives 32 + 16 * 4 = 96, payload 16 gives
// 32 + 16 * 5 = 112.
std::uintmax_t ExpectedFileSize(std::uintmax_t payload) { return 32 + 16 * ((48 + payload) / 16 + 1); }

// Which failure a decryption ended in: "ok", a CryptoHelpException message, "cipher", "end of data".
std::string Outcome(const std::function<void()>& decrypt) {
    // An exception of a type not caught below passes through to the test, so an unexpected failure
    // is not mistaken for one of the four outcomes.
    try {
        decrypt();
        return "ok";
    } catch (const CryptoHelpException& e) {
        return e.what();
    } catch (const Crypto::CipherError&) {
        return "cipher";
    } catch (const EndOfDataError&) {
        return "end of data";
    }
}

// `dir` has to stay the first member: members are initialized in declaration order and the three
// paths are built from it.
struct SaveFiles {
    TempDir dir;
    fs::path plain = dir / "plain.bin";
    fs::path stored = dir / "stored.bin";
    fs::path restored = dir / "restored.bin";

    void Encrypt(const std::string& payload) {
        Files::WriteAtomically(plain, payload);
        Encryption::EncryptFile(plain, stored, kPassword);
    }
    std::string Decrypt(const std::string& password = kPassword) {
        return Outcome([&] { Encryption::DecryptFile(stored, restored, password); });
    }
    void Edit(const std::function<void(std::string&)>& change) {
        std::string bytes = Files::ReadAll(stored);
        change(bytes);
        Files::WriteAtomically(stored, bytes);
    }
};
}  // namespace

class EncryptionSizes : public testing::TestWithParam<std::size_t> {};

// Also covers writing over a longer existing file: none of its bytes may remain.
TEST_P(EncryptionSizes, RoundTripsWithTheDocumentedFileSize) {
    SaveFiles files;
    // The largest case stores 300096 bytes, so 400000 is longer than every file these cases write.
    Files::WriteAtomically(files.stored, std::string(400000, 'x'));
    const std::string payload = RandomText(GetParam());
    files.Encrypt(payload);

    EXPECT_EQ(fs::file_size(files.stored), ExpectedFileSize(payload.size()));
    EXPECT_EQ(files.Decrypt(), "ok");
    EXPECT_EQ(Files::ReadAll(files.restored), payload);
}

// 15 and 16 lie on both sides of a cipher block, the three values around 131072 on both sides of
// 128 KiB, and 0 leaves only header and digest to encrypt.
INSTANTIATE_TEST_SUITE_P(PayloadBytes, EncryptionSizes, testing::Values(0, 4, 15, 16, 131071, 131072, 131073, 300000));

// The literal 96 does not depend on `ExpectedFileSize`: 16 + 4 + 32 = 52 bytes are padded to 64,
// and vector and salt add 32.
TEST(Encryption, RecordsOfFourBytesGiveNinetySixByteFiles) {
    SaveFiles files;
    files.Encrypt("abcd");
    EXPECT_EQ(fs::file_size(files.stored), 96u);
}

TEST(Encryption, EachEncryptionHasFreshVectorAndSalt) {
    SaveFiles files;
    files.Encrypt("same payload");
    std::string first = Files::ReadAll(files.stored);
    files.Encrypt("same payload");
    std::string second = Files::ReadAll(files.stored);
    EXPECT_NE(first.substr(0, 16), second.substr(0, 16));
    EXPECT_NE(first.substr(16, 16), second.substr(16, 16));
    EXPECT_NE(first.substr(32), second.substr(32));
    EXPECT_EQ(files.Decrypt(), "ok");
    EXPECT_EQ(Files::ReadAll(files.restored), "same payload");
}

struct Damage {
    const char* name;
    std::size_t payload;
    // Receives the whole stored file. Ciphertext block n starts at 32 + 16 * n; flipping a bit
    // there garbles plaintext block n and flips the same bit in block n + 1, which decides whether
    // tag, payload, digest or padding is hit.
    std::function<void(std::string&)> change;
    std::set<std::string> outcomes;  // more than one where random bytes decide (a valid-looking pad)
};

class EncryptionDamage : public testing::TestWithParam<Damage> {};

TEST_P(EncryptionDamage, IsRejectedWithTheFormatsFailure) {
    const Damage& damage = GetParam();
    SaveFiles files;
    files.Encrypt(RandomText(damage.payload));
    files.Edit(damage.change);
    // The streamed `Decrypt` runs only when the expectation fails, to put the actual outcome in
    // the message.
    EXPECT_TRUE(damage.outcomes.count(files.Decrypt())) << files.Decrypt();
    // Whatever the failure, the output never grows past what the stored file holds.
    if (fs::exists(files.restored)) {
        EXPECT_LE(fs::file_size(files.restored), fs::file_size(files.stored));
    }
}

// The vector's first 8 bytes are XORed into the stored length when it is decrypted, so editing
// them changes the length without touching the tag: the way to reach an impossible length.
INSTANTIATE_TEST_SUITE_P(
    Files, EncryptionDamage,
    testing::Values(Damage{"FirstBlock", 4, [](std::string& b) { b[40] ^= 1; }, {"File destroyed"}},
                    Damage{"LaterBlock", 300000, [](std::string& b) { b[32 + 16 * 9000] ^= 1; }, {"File destroyed"}},
                    Damage{"DigestBlock", 4, [](std::string& b) { b[32 + 16 * 2] ^= 1; }, {"File destroyed"}},
                    Damage{"LastBlock", 4, [](std::string& b) { b.back() ^= 1; }, {"cipher", "File destroyed"}},
                    Damage{"TruncatedMidBlock", 4, [](std::string& b) { b.pop_back(); }, {"cipher"}},
                    Damage{"TruncatedAtBlock",
                           300000,
                           [](std::string& b) { b.resize(b.size() / 2 & ~std::size_t(15)); },
                           {"cipher", "File size mismatch"}},
                    Damage{"OnlyVectorAndSalt", 4, [](std::string& b) { b.resize(32); }, {"cipher"}},
                    Damage{"TooShortForHeader", 4, [](std::string& b) { b.resize(48); }, {"end of data", "cipher"}},
                    Damage{"Empty", 4, [](std::string& b) { b.clear(); }, {"cipher"}},
                    Damage{"Foreign", 4, [](std::string& b) { b = RandomText(96); }, {"File destroyed"}},
                    Damage{"ForeignText", 4, [](std::string& b) { b = "not a save file\n"; }, {"cipher"}},
                    Damage{"LengthOneMore", 4, [](std::string& b) { b[0] ^= 4 ^ 5; }, {"File destroyed"}},
                    Damage{"LengthNegative", 4, [](std::string& b) { b[7] ^= '\x80'; }, {"File size mismatch"}},
                    Damage{"LengthHuge", 300000, [](std::string& b) { b[6] ^= 0x40; }, {"File size mismatch"}},
                    Damage{"LengthMaximal",
                           4,
                           [](std::string& b) { b[4] ^= '\xff', b[5] ^= '\xff', b[6] ^= '\xff', b[7] ^= 0x7f; },
                           {"File size mismatch"}}),
    [](const testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

TEST(Encryption, WrongPasswordFailsAtTheTagAndWritesNothing) {
    SaveFiles files;
    files.Encrypt(RandomText(131073));
    EXPECT_EQ(files.Decrypt("correct horsf"), "File destroyed");
    // `file_size` throws for a missing file, so this also requires that the output was created
    // before the tag was checked.
    EXPECT_EQ(fs::file_size(files.restored), 0u);
}

TEST(Encryption, DigestFailureLeavesTheUnverifiedPayload) {
    SaveFiles files;
    files.Encrypt(std::string(40, 'a'));
    // The plaintext is 16 + 40 + 32 = 88 bytes, with the digest at 56 to 87. Block 4 covers 64 to
    // 79, and the bit carried into block 5 lands on byte 80, so payload and padding stay intact
    // and only the digest comparison can fail.
    files.Edit([](std::string& b) { b[32 + 16 * 4] ^= 1; });  // second block of the 32-byte digest
    EXPECT_EQ(files.Decrypt(), "File destroyed");
    EXPECT_EQ(Files::ReadAll(files.restored), std::string(40, 'a'));
}

TEST(Encryption, FileFailuresPassThrough) {
    SaveFiles files;
    EXPECT_THROW(Encryption::DecryptFile(files.dir / "missing", files.restored, kPassword), FileError);
    EXPECT_THROW(Encryption::EncryptFile(files.dir / "missing", files.stored, kPassword), FileError);
    // Creates valid plain and stored files, so that the two calls below can fail only because of
    // the missing output folder.
    files.Encrypt("abcd");
    EXPECT_THROW(Encryption::EncryptFile(files.plain, files.dir / "no-folder" / "x", kPassword), FileError);
    EXPECT_THROW(Encryption::DecryptFile(files.stored, files.dir / "no-folder" / "x", kPassword), FileError);
}
