// The scene and template reader over arbitrary text: every file is either built or refused
// with messages; nothing may crash, hang, leak or escape as an exception.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "platform/Log.h"
#include "platform/loop/Application.h"
#include "platform/scenes/AssetDatabase.h"
#include "platform/scenes/internal/AssetSource.h"
#include "platform/scenes/internal/SceneBuilder.h"

namespace {
// The shipped assets answer the file's references to templates and data assets.
bool Setup() {
    Log::SetEcho(false);
    Application::SetPersistentDataPath(Fuzz::Scratch() / "data");
    AssetDatabase::SetRoot(BALLCHAIN_ASSET_DIR);
    std::vector<std::string> errors;
    AssetDatabase::LoadDataAssets(errors);
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    (void)ready;
    const auto file = Fuzz::Scratch() / "fuzzed.json";
    Fuzz::WriteFile(file, Fuzz::Text(data, size));
    std::string error;
    const auto doc = AssetDatabase::ReadJson(file, error);
    if (!doc) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    {
        SceneBuilder scene("scenes/fuzzed.json", DatabaseAssets());
        if (!scene.BuildScene(*doc) && scene.Errors().empty()) __builtin_trap();
    }
    {
        SceneBuilder prefab("templates/fuzzed.json", DatabaseAssets());
        if (!prefab.BuildTemplate(*doc) && prefab.Errors().empty()) __builtin_trap();
    }
    return 0;
}
