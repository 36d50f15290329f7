// The save file reader past the cipher: the input is the inner record (length, tag, payload,
// digest), sealed with the right key, so the reader's own checks are what the fuzzer reaches.
// A record is read back exactly when its tag, length and digest are right; otherwise it is
// refused with the format's own failure.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "persistence/CryptoHelpException.h"
#include "persistence/Encryption.h"
#include "platform/crypto/Aes256Cbc.h"
#include "platform/crypto/CipherError.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/Sha256.h"
#include "platform/files/BinaryReader.h"
#include "platform/files/Files.h"
#include "platform/files/LittleEndian.h"

using MorvGames::SaveSystem::CryptoHelpException;
using MorvGames::SaveSystem::Encryption;

namespace {
constexpr const char* kPassword = "fuzzing password";
const std::array<std::uint8_t, 16> kIv{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const std::array<std::uint8_t, 16> kSalt{16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};

const Crypto::Aes256Key& Key() {
    static const Crypto::Aes256Key key = [] {
        Crypto::Bytes derived = Crypto::Pbkdf2HmacSha1(Crypto::AsBytes(kPassword), kSalt, 1000, 32);
        Crypto::Aes256Key k{};
        std::copy(derived.begin(), derived.end(), k.begin());
        return k;
    }();
    return key;
}

std::string Seal(const std::uint8_t* record, std::size_t size) {
    Crypto::Aes256CbcEncryptor cipher(Key(), kIv);
    std::vector<std::uint8_t> sealed(size + 2 * Crypto::kAesBlockSize);
    std::size_t n = cipher.Update({record, size}, sealed.data());
    n += cipher.Final(sealed.data() + n);
    std::string file(kIv.begin(), kIv.end());
    file.append(kSalt.begin(), kSalt.end());
    file.append(reinterpret_cast<const char*>(sealed.data()), n);
    return file;
}

// Whether the reader must take the record: the right tag, a length the record holds and the
// digest of that payload after it. Bytes after the digest are not read (as the format says).
bool Valid(const std::uint8_t* record, std::size_t size) {
    if (size < 48) return false;
    const auto length = LittleEndian::Load<std::int64_t>(record);
    if (LittleEndian::Load<std::uint64_t>(record + 8) != Encryption::FcTag) return false;
    if (length < 0 || static_cast<std::uint64_t>(length) > size - 48) return false;
    const Crypto::Sha256Digest digest = Crypto::Sha256::Of({record + 16, static_cast<std::size_t>(length)});
    return std::equal(digest.begin(), digest.end(), record + 16 + length);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto in = Fuzz::Scratch() / "stored";
    const auto out = Fuzz::Scratch() / "plain";
    Fuzz::WriteFile(in, Seal(data, size));
    bool accepted = true;
    try {
        Encryption::DecryptFile(in, out, kPassword);
    } catch (const CryptoHelpException&) {
        accepted = false;
    } catch (const EndOfDataError&) {
        accepted = false;
    }
    // A cipher failure is impossible: the file was sealed with the right key.
    if (accepted != Valid(data, size)) std::abort();
    if (accepted &&
        Files::ReadAll(out) != std::string(reinterpret_cast<const char*>(data) + 16,
                                           static_cast<std::size_t>(LittleEndian::Load<std::int64_t>(data))))
        std::abort();
    return 0;
}
