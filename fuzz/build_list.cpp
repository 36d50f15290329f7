// The build list reader over arbitrary text, as build.json of an asset folder that holds a
// scene, a link to a scene outside it and a link to a folder outside it: the list is either
// taken, with one to kMaxBuildListScenes entries that all lie inside the folder once links are
// followed, or refused with a message naming the file, the list in use left as it was.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "platform/Log.h"
#include "platform/scenes/AssetDatabase.h"

namespace fs = std::filesystem;

namespace {
const std::vector<std::string> kInUse{"scenes/Logo.json"};

fs::path Setup() {
    Log::SetEcho(false);
    const fs::path root = Fuzz::Scratch() / "assets", outside = Fuzz::Scratch() / "outside";
    fs::create_directories(root / "scenes");
    fs::create_directories(outside);
    Fuzz::WriteFile(root / "scenes" / "Logo.json", R"({"objects": []})");
    Fuzz::WriteFile(outside / "Level.json", R"({"objects": []})");
    fs::create_symlink(outside / "Level.json", root / "scenes" / "Away.json");
    fs::create_symlink(outside, root / "elsewhere");
    AssetDatabase::SetRoot(root);
    return fs::weakly_canonical(root);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path root = Setup();
    Fuzz::WriteFile(root / "build.json", Fuzz::Text(data, size));
    AssetDatabase::SetBuildList(kInUse);
    std::string error;
    if (!AssetDatabase::LoadBuildList(error)) {
        if (error.rfind("build.json", 0) != 0) __builtin_trap();  // names the file
        if (AssetDatabase::BuildList() != kInUse) __builtin_trap();
        return 0;
    }
    const std::vector<std::string>& scenes = AssetDatabase::BuildList();
    if (scenes.empty() || scenes.size() > AssetDatabase::kMaxBuildListScenes) __builtin_trap();
    for (const std::string& scene : scenes) {
        std::error_code unresolved;  // a name too long to resolve names no file either
        const fs::path real = fs::weakly_canonical(root / scene, unresolved);
        if (unresolved) continue;
        const fs::path inside = real.lexically_relative(root);
        if (inside.empty() || *inside.begin() == "..") __builtin_trap();
    }
    return 0;
}
