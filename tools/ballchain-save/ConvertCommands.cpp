// encrypt, decrypt and verify: the file format alone, no assets.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

#include "AssetCatalog.h"
#include "Classify.h"
#include "Commands.h"
#include "Failure.h"
#include "Verdict.h"
#include "persistence/Encryption.h"
#include "persistence/SavePassword.h"
#include "platform/files/Files.h"
#include "platform/scenes/AssetDatabase.h"

using MorvGames::SaveSystem::Encryption;
using MorvGames::SaveSystem::SavePassword;
namespace fs = std::filesystem;

namespace SaveTool {
namespace {
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    return fs::absolute(a, ec).lexically_normal() == fs::absolute(b, ec).lexically_normal();
}

// OUT is replaced only when it is a regular file or absent: a link (wherever it leads), FIFO,
// device or folder there is left as it is. Says why on standard error when it is not.
bool MayReplace(const std::string& out) {
    struct stat info {};
    if (::lstat(out.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return true;
    std::fprintf(stderr,
                 "ballchain-save: '%s' is %s, not a regular file; it is left as it is (use - for standard output)\n",
                 out.c_str(),
                 S_ISLNK(info.st_mode)   ? "a link"
                 : S_ISDIR(info.st_mode) ? "a folder"
                                         : "a special file");
    return false;
}

Encryption::Sink ToStandardOutput() {
    return [](Crypto::ByteView bytes) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
            throw FileError(std::string("cannot write to standard output: ") + std::strerror(errno));
    };
}

void FlushStandardOutput() {
    if (std::fflush(stdout) != 0)
        throw FileError(std::string("cannot write to standard output: ") + std::strerror(errno));
}
}  // namespace

// Exit 0 for a save that verifies and for a file the game names itself that is no save (said
// which); 1 for a damaged save; 2 when the file cannot be looked at. Any other file the user
// names is judged as a save, whatever its name or size: a damaged copy is reported as damaged.
int Verify(const std::vector<std::string>& args) {
    const fs::path file = args[0];
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        if (!fs::exists(file, ec)) {
            std::fprintf(stderr, "%s: no such file\n", args[0].c_str());
            return 2;
        }
        std::printf("%s: not a save file (not a regular file)\n", args[0].c_str());
        return 0;
    }
    if (const auto own = GameFileOtherThanSave(file.filename().string())) {
        std::printf("%s: not a save file (%s)\n", args[0].c_str(), own->c_str());
        return 0;
    }
    const std::string verdict = Verdict(file);
    std::printf("%s: %s\n", args[0].c_str(), verdict.c_str());
    return verdict == "ok" ? 0 : 1;
}

int Encrypt(const std::vector<std::string>& args) {
    if (args[1] == "-") {
        Encryption::EncryptFileTo(args[0], ToStandardOutput(), SavePassword());
        FlushStandardOutput();
        return 0;
    }
    if (!MayReplace(args[1])) return 2;
    Encryption::EncryptFile(args[0], args[1], SavePassword());
    return 0;
}

// OUT is written beside itself under a name of its own and renamed into place only once IN has
// verified: a failure leaves OUT as it was and removes only what this command made. To standard
// output, the record goes only once it verified.
int Decrypt(const std::vector<std::string>& args) {
    const fs::path in = args[0], out = args[1];
    if (args[1] != "-" && SameFile(in, out)) {
        std::fprintf(stderr, "ballchain-save: OUT is IN ('%s'); decrypt into another file\n", args[1].c_str());
        return 2;
    }
    if (args[1] != "-" && !MayReplace(args[1])) return 2;
    try {
        if (args[1] == "-") {
            const std::string record = DecryptToMemory(in);
            ToStandardOutput()({reinterpret_cast<const std::uint8_t*>(record.data()), record.size()});
            FlushStandardOutput();
            return 0;
        }
        AtomicFileWriter output(out, Files::kPrivateFile);  // the payload is the player's plain record
        Encryption::DecryptFileTo(
            in, [&output](Crypto::ByteView bytes) { output.Write(bytes.data(), bytes.size()); }, SavePassword());
        output.Commit();
    } catch (...) {
        std::fprintf(stderr, "%s: %s\n", args[0].c_str(), DescribeFailure(std::current_exception()).c_str());
        return 1;
    }
    return 0;
}
}  // namespace SaveTool
