// Known-answer checks of the crypto layer: each catches a wrongly wired primitive (wrong mode,
// wrong digest, wrong padding handling) that a round trip through our own code would not.
#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/Aes256Cbc.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/CipherError.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/ParallelSha256.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/RandomBytes.h"
#include "platform/crypto/Sha256.h"
#include "support/Bytes.h"

using namespace Crypto;

namespace {
// Reads two digits per byte and ignores an odd digit at the end. std::stoi throws when a pair does
// not start with a hex digit.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}
}  // namespace

TEST(CryptoPrimitives, DigestsMatchPublishedVectors) {
    EXPECT_EQ(Hex(Sha256::Of(AsBytes("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Empty input has a digest of its own, so a hash that has been fed nothing must still be
    // finished properly.
    EXPECT_EQ(Hex(Sha256::Of({})), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex(Md5({})), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Hex(Md5(AsBytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(CryptoPrimitives, Pbkdf2MatchesRfc6070) {
    // One iteration checks the first HMAC and the order of password and salt; the 4096 below check
    // the repeated rounds. 20 bytes are exactly one SHA-1 output, so a single derived block is
    // enough.
    EXPECT_EQ(Hex(Pbkdf2HmacSha1(AsBytes("password"), AsBytes("salt"), 1, 20)),
              "0c60c80f961f0e71f3a9b524af6012062fe037a6");
    EXPECT_EQ(Hex(Pbkdf2HmacSha1(AsBytes("password"), AsBytes("salt"), 4096, 20)),
              "4b007901b765489abead49d926f721d065a429c1");
}

// Chunks below and above the hand-over threshold, in one stream, give the one-shot digest.
TEST(CryptoPrimitives, ParallelSha256EqualsOneShotDigest) {
    Bytes data(300000);
    RandomBytes(data);
    ParallelSha256 parallel;
    std::size_t at = 0;
    // The sizes add up to 296715, which leaves 3285 bytes for the last Begin. The empty chunk
    // checks that a Begin without data does not disturb the digest.
    for (std::size_t size : {0, 100, 131072, 7, 65536, 100000}) {
        parallel.Begin(ByteView(data).subspan(at, size));
        // Each chunk is finished before the next Begin, as the hash depends on the order of the
        // bytes. The last chunk has no Wait, so Final has to take it in by itself.
        parallel.Wait();
        at += size;
    }
    parallel.Begin(ByteView(data).subspan(at));
    EXPECT_EQ(parallel.Final(), Sha256::Of(data));
}

// NIST SP 800-38A F.2.5, first block; the second block of output is the padding block.
TEST(CryptoPrimitives, AesCbcMatchesNistVectorAndRoundTrips) {
    Aes256Key key{};
    AesIv iv{};
    auto keyBytes = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    std::copy(keyBytes.begin(), keyBytes.end(), key.begin());
    for (std::size_t i = 0; i < iv.size(); ++i) iv[i] = static_cast<std::uint8_t>(i);
    Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172a");

    Bytes cipher(48);
    Aes256CbcEncryptor encryptor(key, iv);
    std::size_t n = encryptor.Update(plain, cipher.data());
    n += encryptor.Final(cipher.data() + n);
    // The plain text fills one 16-byte block exactly, so the padding adds a whole block and the
    // output is 32 bytes. Only the first 16 are compared, since the published vector has no
    // padding.
    ASSERT_EQ(n, 32u);
    EXPECT_EQ(Hex(ByteView(cipher).first(16)), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");

    Bytes back(48);
    Aes256CbcDecryptor decryptor(key, iv);
    // The decryptor cannot know whether more input follows, so it may not release the newest
    // block, which could hold padding, before Final.
    std::size_t m = decryptor.Update(ByteView(cipher).first(32), back.data());
    EXPECT_EQ(m, 16u) << "the last block is held back for the padding";
    m += decryptor.Final(back.data() + m);
    EXPECT_EQ(Bytes(back.begin(), back.begin() + m), plain);

    Aes256CbcDecryptor partial(key, iv);
    // 31 bytes are not a whole number of blocks, and Final must report that instead of returning a
    // shortened text.
    partial.Update(ByteView(cipher).first(31), back.data());
    EXPECT_THROW(partial.Final(back.data()), CipherError);
}

TEST(CryptoPrimitives, Base64FollowsRfc4648AndRefusesOtherText) {
    struct Case {
        std::string plain, encoded;
    };
    // The lengths cover two, one and no padding characters. The bytes FB FF split into the 6-bit
    // values 62, 63 and 60, which are '+', '/' and '8', so both symbols of the standard alphabet
    // are used.
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foobar", "Zm9vYmFy"}, Case{"\xfb\xff", "+/8="}}) {
        EXPECT_EQ(Base64Encode(AsBytes(c.plain)), c.encoded);
        Bytes decoded = Base64Decode(c.encoded);
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), c.plain);
    }
    // In turn: a missing pad, too much padding, a character outside the alphabet, padding at the
    // front, a space inside and a line break at the end. The decoder must refuse them all rather
    // than skip what it does not know.
    for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "=Zm9", "Zm 9v", "Zm9v\n"}) {
        EXPECT_THROW(Base64Decode(bad), FormatError) << bad;
    }
}
