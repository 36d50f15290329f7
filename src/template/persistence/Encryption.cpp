#include "persistence/Encryption.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "persistence/CryptoHelpException.h"
#include "persistence/DecryptingStream.h"
#include "persistence/EncryptingStream.h"
#include "platform/crypto/ParallelSha256.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/RandomBytes.h"
#include "platform/files/BinaryReader.h"
#include "platform/files/FileReader.h"
#include "platform/files/FileWriter.h"
#include "platform/files/Files.h"
#include "platform/files/LittleEndian.h"

namespace MorvGames::SaveSystem {
namespace {
using Crypto::ByteView;
using Salt = std::array<std::uint8_t, 16>;
using Header = std::array<std::uint8_t, 16>;  // payload length, then the check tag
constexpr int kKeyIterations = 1000;
using Buffers = std::array<std::vector<std::uint8_t>, 2>;

Buffers MakeBuffers() {
    return {std::vector<std::uint8_t>(Encryption::BufferSize), std::vector<std::uint8_t>(Encryption::BufferSize)};
}

template <std::size_t N>
std::array<std::uint8_t, N> GenerateRandomBytes() {
    std::array<std::uint8_t, N> bytes{};
    Crypto::RandomBytes(bytes);
    return bytes;
}

/// The AES-256-CBC cipher of a file: key derived from the password and the file's salt.
template <class Cipher>
Cipher CreateRijndael(std::string_view password, const Salt& salt, const Crypto::AesIv& iv) {
    Crypto::Bytes derived = Crypto::Pbkdf2HmacSha1(Crypto::AsBytes(password), salt, kKeyIterations, 32);
    Crypto::Aes256Key key{};
    std::copy(derived.begin(), derived.end(), key.begin());
    return Cipher(key, iv);
}

bool CheckByteArrays(ByteView b1, ByteView b2) { return std::equal(b1.begin(), b1.end(), b2.begin(), b2.end()); }

Header MakeHeader(std::int64_t length) {
    Header header{};
    LittleEndian::Store(length, header.data());
    LittleEndian::Store(Encryption::FcTag, header.data() + 8);
    return header;
}

// Hands the caller's buffer the next plain bytes; 0 at the end.
using Source = std::function<std::size_t(std::uint8_t*, std::size_t)>;

// Copies the plain input through the cipher, hashing each chunk beside the encryption. The two
// buffers take turns, so a hash that starts late (its thread waiting for a processor) may run on
// while the next chunk is read, instead of holding the cipher up.
void CopyEncrypted(const Source& input, EncryptingStream& stream, Crypto::ParallelSha256& digest, Buffers& buffers) {
    for (std::size_t turn = 0;; turn ^= 1) {
        std::vector<std::uint8_t>& buffer = buffers[turn];
        std::size_t got = input(buffer.data(), buffer.size());
        if (got == 0) return;
        ByteView chunk(buffer.data(), got);
        digest.Begin(chunk);  // waits for the other buffer's hash first
        stream.Write(chunk);
    }
}

// The whole file format around a plain input of `length` bytes, written to `out` in order.
void Encrypt(const Source& input, std::int64_t length, const Encryption::Sink& out, std::string_view password) {
    Buffers buffers = MakeBuffers();
    const auto iv = GenerateRandomBytes<16>();
    const auto salt = GenerateRandomBytes<16>();
    EncryptingStream stream(out, CreateRijndael<Crypto::Aes256CbcEncryptor>(password, salt, iv));
    out(iv);
    out(salt);

    Crypto::ParallelSha256 digest;
    stream.Write(MakeHeader(length));
    CopyEncrypted(input, stream, digest, buffers);
    stream.Write(digest.Final());
    stream.Close();
}

Source FromFile(FileReader& input) {
    return [&input](std::uint8_t* data, std::size_t size) { return input.Read(data, size); };
}

Encryption::Sink ToFile(AtomicFileWriter& output) {
    return [&output](ByteView bytes) { output.Write(bytes.data(), bytes.size()); };
}

// Copies up to `length` payload bytes out, stopping early when the data ends, so that a stored
// length the file cannot hold costs no more than the file itself. Returns the count written.
// Decryption outruns SHA-256, so the two buffers take turns: one chunk is hashed while the next
// is read, decrypted and handed on.
std::int64_t CopyDecrypted(DecryptingStream& stream, const Encryption::Sink& out, Crypto::ParallelSha256& digest,
                           Buffers& buffers, std::int64_t length) {
    std::int64_t written = 0;
    for (std::size_t turn = 0; written < length; turn ^= 1) {
        std::vector<std::uint8_t>& buffer = buffers[turn];
        auto want = static_cast<std::size_t>(std::min<std::int64_t>(length - written, Encryption::BufferSize));
        std::size_t got = stream.Read(buffer.data(), want);
        digest.Begin({buffer.data(), got});  // waits for the other buffer's hash first
        if (out) out({buffer.data(), got});
        written += static_cast<std::int64_t>(got);
        if (got < want) break;
    }
    digest.Wait();
    return written;
}

struct DecryptSteps {
    std::function<void(std::int64_t length)> lengthKnown;  // after the tag check, before any payload
    Encryption::Sink payload;                              // the payload, unverified, as it comes
    std::function<void()> payloadDone;                     // after the payload, before the checks
};

void Decrypt(FileReader& input, std::string_view password, const DecryptSteps& steps) {
    Buffers buffers = MakeBuffers();
    Crypto::AesIv iv{};
    Salt salt{};
    // Short reads are not checked here: a file too short for them has no header either.
    input.Read(iv.data(), iv.size());
    input.Read(salt.data(), salt.size());
    DecryptingStream stream(input, CreateRijndael<Crypto::Aes256CbcDecryptor>(password, salt, iv));

    Header header{};
    if (stream.Read(header.data(), header.size()) != header.size()) {
        throw EndOfDataError("unable to read beyond the end of the stream in '" + input.path().string() + "'");
    }
    const auto length = LittleEndian::Load<std::int64_t>(header.data());
    if (LittleEndian::Load<std::uint64_t>(header.data() + 8) != Encryption::FcTag)
        throw CryptoHelpException("File destroyed");
    if (steps.lengthKnown) steps.lengthKnown(length);

    Crypto::ParallelSha256 digest;
    const std::int64_t written = CopyDecrypted(stream, steps.payload, digest, buffers, length);
    const Crypto::Sha256Digest computed = digest.Final();
    if (steps.payloadDone) steps.payloadDone();
    // A negative length, or one longer than the data, can never verify; the digest is not even
    // there to read, so this is reported as what it is.
    if (written != length) throw CryptoHelpException("File size mismatch");

    Crypto::Sha256Digest stored{};
    if (stream.Read(stored.data(), stored.size()) != stored.size() || !CheckByteArrays(stored, computed)) {
        throw CryptoHelpException("File destroyed");
    }
    stream.Close();
}
}  // namespace

void Encryption::EncryptFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                             std::string_view password) {
    FileReader input(inFile);
    AtomicFileWriter output(outFile, Files::kPrivateFile);
    Encrypt(FromFile(input), static_cast<std::int64_t>(input.Size()), ToFile(output), password);
    output.Commit();
}

void Encryption::EncryptBytes(ByteView plain, const std::filesystem::path& outFile, std::string_view password) {
    AtomicFileWriter output(outFile, Files::kPrivateFile);
    ByteView left = plain;
    auto input = [&left](std::uint8_t* data, std::size_t size) {
        const std::size_t take = std::min(size, left.size());
        std::copy_n(left.begin(), take, data);
        left = left.subspan(take);
        return take;
    };
    Encrypt(input, static_cast<std::int64_t>(plain.size()), ToFile(output), password);
    output.Commit();
}

void Encryption::EncryptFileTo(const std::filesystem::path& inFile, const Sink& out, std::string_view password) {
    FileReader input(inFile);
    Encrypt(FromFile(input), static_cast<std::int64_t>(input.Size()), out, password);
}

void Encryption::DecryptFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                             std::string_view password) {
    FileReader input(inFile);  // opened first: a missing input leaves no output behind
    FileWriter output(outFile, Files::kPrivateFile);
    DecryptSteps steps;
    steps.payload = [&output](ByteView bytes) { output.Write(bytes.data(), bytes.size()); };
    steps.payloadDone = [&output] { output.Close(); };
    Decrypt(input, password, steps);
}

Crypto::Bytes Encryption::DecryptToMemory(const std::filesystem::path& inFile, std::string_view password,
                                          std::int64_t maxLength) {
    Crypto::Bytes payload;
    DecryptSteps steps;
    steps.lengthKnown = [&](std::int64_t length) {
        if (length > maxLength)
            throw RecordTooLongError("the record is " + std::to_string(length) + " bytes, more than the " +
                                     std::to_string(maxLength) + " it may have");
        if (length > 0) payload.reserve(static_cast<std::size_t>(length));
    };
    steps.payload = [&payload](ByteView bytes) { payload.insert(payload.end(), bytes.begin(), bytes.end()); };
    FileReader input(inFile);
    Decrypt(input, password, steps);
    return payload;
}

void Encryption::DecryptFileTo(const std::filesystem::path& inFile, const Sink& out, std::string_view password) {
    DecryptSteps steps;
    steps.payload = out;
    FileReader input(inFile);
    Decrypt(input, password, steps);
}
}  // namespace MorvGames::SaveSystem
