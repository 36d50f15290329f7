// encrypt, decrypt and verify: the file format alone, no assets.
#include <fcntl.h>
#include <unistd.h>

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

// Flushes a finished file to disk before it is renamed into place.
void Flush(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        if (fd >= 0) ::close(fd);
        throw FileError("cannot flush '" + file.string() + "'");
    }
    ::close(fd);
}
}  // namespace

// Exit 0 for a save that verifies and for a file that is no save at all (said which); 1 only for
// a damaged save; 2 when the file cannot be looked at.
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
    const Classification what =
        Classify(AssetCatalog(AssetDatabase::Root()), file.filename().string(), fs::file_size(file, ec));
    if (what.kind != FileKind::Save) {
        std::printf("%s: not a save file (%s)\n", args[0].c_str(), what.description.c_str());
        return 0;
    }
    const std::string verdict = Verdict(file);
    std::printf("%s: %s\n", args[0].c_str(), verdict.c_str());
    return verdict == "ok" ? 0 : 1;
}

int Encrypt(const std::vector<std::string>& args) {
    Encryption::EncryptFile(args[0], args[1], SavePassword());
    return 0;
}

// OUT is written beside itself under a name of its own and renamed into place only once IN has
// verified: a failure leaves OUT as it was and removes only what this command made.
int Decrypt(const std::vector<std::string>& args) {
    const fs::path in = args[0], out = args[1];
    std::error_code ec;
    if (SameFile(in, out)) {
        std::fprintf(stderr, "ballchain-save: OUT is IN ('%s'); decrypt into another file\n", args[1].c_str());
        return 2;
    }
    if (fs::exists(out, ec) && !fs::is_regular_file(out, ec)) {
        std::fprintf(stderr, "ballchain-save: '%s' is not a regular file; it is left as it is\n", args[1].c_str());
        return 2;
    }
    const fs::path folder = out.parent_path().empty() ? fs::path(".") : out.parent_path();
    std::string temp = (folder / ("." + out.filename().string() + ".decrypt-XXXXXX")).string();
    int fd = ::mkstemp(temp.data());  // 0600: the payload is the player's plain record
    if (fd < 0) throw FileError("cannot create a file beside '" + args[1] + "': " + std::strerror(errno));
    ::close(fd);
    try {
        Encryption::DecryptFile(in, temp, SavePassword());
        Flush(temp);
        if (::rename(temp.c_str(), out.c_str()) != 0)
            throw FileError("cannot replace '" + args[1] + "': " + std::strerror(errno));
    } catch (...) {
        fs::remove(temp, ec);
        std::fprintf(stderr, "%s: %s\n", args[0].c_str(), DescribeFailure(std::current_exception()).c_str());
        return 1;
    }
    return 0;
}
}  // namespace SaveTool
