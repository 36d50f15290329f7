// The demo list over arbitrary text, as demos.json: the list is either refused with a message
// naming the file, or every demo in it has a name of its own that chooses it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "app/DemoList.h"
#include "platform/Log.h"
#include "platform/scenes/AssetDatabase.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path root = [] {
        Log::SetEcho(false);
        fs::create_directories(Fuzz::Scratch() / "assets");
        AssetDatabase::SetRoot(Fuzz::Scratch() / "assets");
        return Fuzz::Scratch() / "assets";
    }();
    Fuzz::WriteFile(root / DemoList::kFile, Fuzz::Text(data, size));
    std::vector<std::string> scenes;
    std::string error;
    if (!DemoList::Read(scenes, error)) {
        if (error.rfind(DemoList::kFile, 0) != 0) __builtin_trap();
        return 0;
    }
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const std::string name = DemoList::NameOf(scenes[i]);
        if (name.empty() || DemoList::Find(scenes, name) != static_cast<int>(i)) __builtin_trap();
    }
    return 0;
}
