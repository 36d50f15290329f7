// list and show: the files of a data folder seen as the assets they belong to.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AssetCatalog.h"
#include "Commands.h"
#include "Failure.h"
#include "persistence/Encryption.h"
#include "persistence/SavePassword.h"
#include "platform/files/Files.h"
#include "platform/files/LittleEndian.h"
#include "platform/loop/Application.h"
#include "platform/scenes/AssetDatabase.h"

namespace fs = std::filesystem;
using MorvGames::SaveSystem::Encryption;
using MorvGames::SaveSystem::SavePassword;

namespace SaveTool {
namespace {
// The stored record of each saveable type, field by field (all signed 32-bit little-endian).
const std::map<std::string, std::vector<std::string>> kRecordFields = {
    {"Resource", {"amount"}},
    {"LevelProgression", {"currentLevel"}},
};

// Decrypts `file` into memory through a scratch file outside the data folder, made readable by
// this user only before the plain record goes into it.
std::string DecryptToMemory(const fs::path& file) {
    std::string scratch = (fs::temp_directory_path() / "ballchain-save-show-XXXXXX").string();
    int fd = ::mkstemp(scratch.data());
    if (fd < 0) throw FileError("cannot create a scratch file in " + fs::temp_directory_path().string());
    ::close(fd);
    struct Remove {
        fs::path path;
        ~Remove() {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    } cleanup{scratch};
    Encryption::DecryptFile(file, scratch, SavePassword());
    return Files::ReadAll(scratch);
}

std::string Verdict(const fs::path& file) {
    try {
        Encryption::DecryptFile(file, "/dev/null", SavePassword());
        return "ok";
    } catch (...) {
        return DescribeFailure(std::current_exception());
    }
}

std::string Describe(const std::optional<KnownAsset>& asset) {
    return asset ? asset->name + " (" + asset->type + ")" : "?";
}

void PrintHex(const std::string& bytes) {
    for (std::size_t row = 0; row < bytes.size(); row += 16) {
        std::printf("  %04zx ", row);
        for (std::size_t i = row; i < row + 16 && i < bytes.size(); ++i) {
            std::printf(" %02x", static_cast<unsigned char>(bytes[i]));
        }
        std::printf("\n");
    }
}

void PrintFields(const KnownAsset& asset, const std::string& record) {
    auto fields = kRecordFields.find(asset.type);
    if (fields == kRecordFields.end()) return;
    if (record.size() != 4 * fields->second.size()) {
        std::printf("record is %zu bytes; a %s record is %zu\n", record.size(), asset.type.c_str(),
                    4 * fields->second.size());
        return;
    }
    for (std::size_t i = 0; i < fields->second.size(); ++i) {
        auto value = LittleEndian::Load<std::int32_t>(reinterpret_cast<const std::uint8_t*>(record.data() + 4 * i));
        std::printf("%s = %d\n", fields->second[i].c_str(), value);
    }
}
}  // namespace

int List(const std::vector<std::string>& args) {
    const fs::path folder = args.empty() ? Application::defaultPersistentDataPath() : fs::path(args[0]);
    if (!fs::is_directory(folder)) {
        std::fprintf(stderr, "no data folder at %s\n", folder.string().c_str());
        return 1;
    }
    AssetCatalog catalog(AssetDatabase::Root());
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string role;
        auto owner = catalog.Owner(file.filename().string(), role);
        if (!owner && role != "stored") continue;
        std::string state = role == "stored"      ? Verdict(file)
                            : role == "temporary" ? "plain temporary file of a save"
                                                  : "unfinished replacement";
        std::printf("%-40s %-32s %s\n", file.filename().string().c_str(), Describe(owner).c_str(), state.c_str());
    }
    return 0;
}

int Show(const std::vector<std::string>& args) {
    const fs::path file = args[0];
    std::string role;
    auto owner = AssetCatalog(AssetDatabase::Root()).Owner(file.filename().string(), role);
    std::string record;
    try {
        record = DecryptToMemory(file);
    } catch (...) {
        std::printf("%s: %s\n", file.string().c_str(), DescribeFailure(std::current_exception()).c_str());
        return 1;
    }
    std::printf("%s: %s, record of %zu bytes\n", file.string().c_str(), Describe(owner).c_str(), record.size());
    PrintHex(record);
    if (owner) PrintFields(*owner, record);
    return 0;
}
}  // namespace SaveTool
