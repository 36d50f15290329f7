// list and show: the files of a data folder seen as the assets they belong to.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AssetCatalog.h"
#include "Classify.h"
#include "Commands.h"
#include "Failure.h"
#include "Verdict.h"
#include "platform/files/Files.h"
#include "platform/files/LittleEndian.h"
#include "platform/loop/Application.h"
#include "platform/scenes/AssetDatabase.h"

namespace fs = std::filesystem;

namespace SaveTool {
namespace {
// The stored record of each saveable type, field by field (all signed 32-bit little-endian).
const std::map<std::string, std::vector<std::string>> kRecordFields = {
    {"Resource", {"amount"}},
    {"LevelProgression", {"currentLevel"}},
};

// An unknown owner is shown as "?", which keeps the columns of the listing filled.
std::string Describe(const std::optional<KnownAsset>& asset) {
    return asset ? asset->name + " (" + asset->type + ")" : "?";
}

// Prints 16 bytes a row, each row led by its offset in hex. A record of 20 bytes gives row 0000
// with 16 bytes and row 0010 with the remaining 4; an empty record prints nothing.
void PrintHex(const std::string& bytes) {
    for (std::size_t row = 0; row < bytes.size(); row += 16) {
        std::printf("  %04zx ", row);
        for (std::size_t i = row; i < row + 16 && i < bytes.size(); ++i) {
            // Without the cast, a byte such as ff could be sign-extended where char is signed and
            // print as ffffffff.
            std::printf(" %02x", static_cast<unsigned char>(bytes[i]));
        }
        std::printf("\n");
    }
}

void PrintFields(const KnownAsset& asset, const std::string& record) {
    auto fields = kRecordFields.find(asset.type);
    // Types missing from the table are not an error; their record is simply shown as hex alone.
    if (fields == kRecordFields.end()) return;
    // The size must match exactly before any field is read, which keeps the loads below inside the
    // record. A Resource has one field, so it needs 4 bytes.
    if (record.size() != 4 * fields->second.size()) {
        std::printf("record is %zu bytes; a %s record is %zu\n", record.size(), asset.type.c_str(),
                    4 * fields->second.size());
        return;
    }
    for (std::size_t i = 0; i < fields->second.size(); ++i) {
        // Field i starts at byte 4 * i, so the order of names in the table has to match the order
        // in the stored record.
        auto value = LittleEndian::Load<std::int32_t>(reinterpret_cast<const std::uint8_t*>(record.data() + 4 * i));
        std::printf("%s = %d\n", fields->second[i].c_str(), value);
    }
}
}  // namespace

// Every file of the folder, as what it is: saves with their verdict, everything else by kind,
// never as a save that fails to decrypt.
int List(const std::vector<std::string>& args) {
    const fs::path folder = args.empty() ? Application::defaultPersistentDataPath() : fs::path(args[0]);
    if (!fs::is_directory(folder)) {
        std::fprintf(stderr, "no data folder at %s\n", folder.string().c_str());
        return 1;
    }
    AssetCatalog catalog(AssetDatabase::Root());
    std::vector<fs::directory_entry> entries;
    for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry);
    // Directory iteration has no defined order; sorting makes the listing repeatable.
    std::sort(entries.begin(), entries.end());
    for (const fs::directory_entry& entry : entries) {
        std::error_code ec;
        const std::string name = entry.path().filename().string();
        std::string state;
        std::optional<KnownAsset> owner;
        // Folders and special files are set aside first, so only regular files are sized and
        // classified. The calls with an error code do not throw if an entry vanishes during the
        // listing.
        if (!entry.is_regular_file(ec)) {
            state = entry.is_directory(ec) ? "a folder, not a save file" : "not a regular file, not a save file";
        } else {
            const Classification what = Classify(catalog, name, entry.file_size(ec));
            owner = what.owner;
            // Only files classified as saves get a verdict from their contents; the rest keep the
            // description from the classification.
            state = what.kind == FileKind::Save ? Verdict(entry.path()) : what.description;
        }
        std::printf("%-40s %-32s %s\n", name.c_str(), Describe(owner).c_str(), state.c_str());
    }
    // A bad verdict is part of the report and not a failure of the command, so the result is still
    // 0.
    return 0;
}

// Expects at least one argument, the file to show; the caller has to make sure of it. The owner
// comes from the file name alone, so a renamed save still decrypts and prints as hex but may show
// "?" and no fields.
int Show(const std::vector<std::string>& args) {
    const fs::path file = args[0];
    std::string role;
    auto owner = AssetCatalog(AssetDatabase::Root()).Owner(file.filename().string(), role);
    std::string record;
    try {
        // The record is decrypted into memory, and nothing is printed until that has succeeded.
        record = DecryptToMemory(file);
    } catch (...) {
        // Whatever was thrown is passed on as the current exception, so one function can word each
        // kind of failure.
        std::printf("%s: %s\n", file.string().c_str(), DescribeFailure(std::current_exception()).c_str());
        return 1;
    }
    std::printf("%s: %s, record of %zu bytes\n", file.string().c_str(), Describe(owner).c_str(), record.size());
    PrintHex(record);
    if (owner) PrintFields(*owner, record);
    return 0;
}
}  // namespace SaveTool
