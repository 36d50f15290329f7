/*
 * Checks that encrypting a text yields a repeatable name of letters and digits, and that
 * decrypting restores the text when the filter removed nothing. One helper works out the expected
 * Base64 length from the byte count; the round trip uses it to recognise a name that lost no
 * character. The last test expects typed exceptions for malformed input.
 */
#include "persistence/TextEncryption.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/crypto/Base64.h"
#include "platform/crypto/CipherError.h"

using SO::TextEncryption;

namespace {
constexpr const char* kKey = "Tulk$-WXBNp42:~&83{K}T8Y4=6MV?*TDh5r2QHWZNBQ";

bool OnlyLettersAndDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c); });
}

// Characters of the unfiltered Base64 form of a text of `utf8Bytes` bytes.
std::size_t Base64Length(std::size_t utf8Bytes) {
    // Padding always adds 1 to 8 bytes, so a text that fills its blocks gains a whole one: 7 bytes
    // give 8, and 8 give 16. In Base64 that makes 12 and 24 characters.
    std::size_t cipher = 8 * (utf8Bytes / 8 + 1);
    return 4 * ((cipher + 2) / 3);
}
}  // namespace

TEST(TextEncryption, GivesStableFileSafeNamesOfTheDocumentedLength) {
    for (std::string plain : {"", "abcdefg", "abcdefgh", "Resource", "LevelProgression", "Gr\xc3\xbc\xc3\x9f Gott"}) {
        std::string name = TextEncryption::Encrypt(plain, kKey);
        EXPECT_TRUE(OnlyLettersAndDigits(name)) << name;
        EXPECT_LE(name.size(), Base64Length(plain.size())) << plain;
        EXPECT_GE(name.size(), Base64Length(plain.size()) - 8) << "the filter only drops +, / and =";
        EXPECT_EQ(TextEncryption::Encrypt(plain, kKey), name) << "same input, same name";
    }
    EXPECT_LE(TextEncryption::Encrypt("", kKey).size(), 11u) << "one padding block ends in '='";
    EXPECT_NE(TextEncryption::Encrypt("Resource", kKey), TextEncryption::Encrypt("Resourcf", kKey));
    EXPECT_NE(TextEncryption::Encrypt("Resource", kKey), TextEncryption::Encrypt("Resource", "other key"));
}

// Decrypt takes the unfiltered form, so the round trip only holds for names the filter left
// whole: look for one.
TEST(TextEncryption, DecryptRestoresAnUnfilteredEncryption) {
    std::string plain, encrypted;
    for (int i = 0; i < 1000 && encrypted.empty(); ++i) {
        // One-digit numbers give 15 bytes, hence 16 cipher bytes and two "=", so the length check
        // passes over them; from 10 on, 24 cipher bytes fill 32 characters exactly.
        std::string candidate = "asset number " + std::to_string(i) + "x";  // 16..17 bytes: no "=" padding
        std::string name = TextEncryption::Encrypt(candidate, kKey);
        if (name.size() == Base64Length(candidate.size())) plain = candidate, encrypted = name;
    }
    ASSERT_FALSE(encrypted.empty());
    EXPECT_EQ(TextEncryption::Decrypt(encrypted, kKey), plain);
    try {
        EXPECT_NE(TextEncryption::Decrypt(encrypted, "other key"), plain);
    } catch (const Crypto::CipherError&) {
        // the usual outcome: the padding of the last block is wrong
    }
}

TEST(TextEncryption, DecryptRefusesTextThatIsNotBase64) {
    EXPECT_THROW(TextEncryption::Decrypt("not base64!", kKey), Crypto::FormatError);
    EXPECT_THROW(TextEncryption::Decrypt("abc", kKey), Crypto::FormatError);
    // This is valid Base64, so it gets past decoding and fails on the block size.
    EXPECT_THROW(TextEncryption::Decrypt("QUJD", kKey), Crypto::CipherError) << "3 bytes: not whole blocks";
}
