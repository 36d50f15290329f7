// The data asset reader over arbitrary text, as the one file of an asset folder's data/ folder:
// the file is either loaded into an asset found by its name, or refused with messages that name
// the file. Nothing may crash, hang, leak or escape as an exception, also while the asset is
// enabled and disabled.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "platform/Log.h"
#include "platform/files/internal/JsonText.h"
#include "platform/loop/Application.h"
#include "platform/scenes/AssetDatabase.h"
#include "platform/scenes/DataAsset.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path root = [] {
        Log::SetEcho(false);
        Application::SetPersistentDataPath(Fuzz::Scratch() / "player");
        fs::create_directories(Fuzz::Scratch() / "assets" / "data");
        return Fuzz::Scratch() / "assets";
    }();
    AssetDatabase::SetRoot(root);  // forgets the asset of the input before
    Fuzz::Empty(Application::persistentDataPath());
    Fuzz::WriteFile(root / "data" / "Fuzzed.json", Fuzz::Text(data, size));
    std::vector<std::string> errors;
    if (!AssetDatabase::LoadDataAssets(errors)) {
        if (errors.empty()) __builtin_trap();
        for (const std::string& e : errors)
            if (e.find("data/Fuzzed.json") == std::string::npos) __builtin_trap();
        return 0;
    }
    if (!errors.empty()) __builtin_trap();
    std::string name = "Fuzzed";
    std::string ignored;
    JsonText::Refusal refusal;
    if (const auto doc = JsonText::Parse(std::string(Fuzz::Text(data, size)), refusal))
        if (doc->contains("name")) name = (*doc)["name"].get<std::string>();
    if (!AssetDatabase::FindAsset(name)) __builtin_trap();
    return 0;
}
