// The save tool's view of a data folder's file: the first line of the input is the file's name,
// the rest its bytes. Every file is classified; those classified as saves are decrypted for a
// verdict. Nothing may crash, and a verdict is always "ok" or a failure text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "AssetCatalog.h"
#include "Classify.h"
#include "FuzzScratch.h"
#include "Verdict.h"
#include "platform/Log.h"
#include "platform/files/Files.h"

namespace {
// An asset folder with one saveable asset of each kind, so that their file names are known.
const SaveTool::AssetCatalog& Catalog() {
    static const SaveTool::AssetCatalog catalog = [] {
        Log::SetEcho(false);
        const auto assets = Fuzz::Scratch() / "assets";
        std::filesystem::create_directories(assets / "data");
        Fuzz::WriteFile(assets / "data" / "Coins.json", R"({"type": "Resource", "name": "Coins"})");
        Fuzz::WriteFile(assets / "data" / "Level.json", R"({"type": "LevelProgression", "name": "Level"})");
        return SaveTool::AssetCatalog(assets);
    }();
    return catalog;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = Fuzz::Text(data, size);
    const std::size_t newline = input.find('\n');
    const std::string name(input.substr(0, newline));
    const std::string_view bytes = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    const SaveTool::Classification what = SaveTool::Classify(Catalog(), name, bytes.size());
    if (what.description.empty()) __builtin_trap();
    if (what.kind == SaveTool::FileKind::Save) {
        const auto file = Fuzz::Scratch() / "file";
        Fuzz::WriteFile(file, bytes);
        if (SaveTool::Verdict(file).empty()) __builtin_trap();
    }
    return 0;
}
