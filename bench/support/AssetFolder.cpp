#include "AssetFolder.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "RigLoop.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/loop/Engine.h"
#include "platform/scenes/AssetDatabase.h"

namespace bench {
namespace fs = std::filesystem;

Json GameScene(const std::string& path) {
    std::ifstream in(fs::path(BALLCHAIN_ASSET_DIR) / path);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

Json RigLevel(int balls) {
    Json scene = GameScene("scenes/RigLevel.json");
    if (balls < 1) return scene;
    // The controller adds its starting balls to the one the chain holds from the start.
    for (Json& object : scene["objects"]) {
        if (!object.contains("components")) continue;
        for (Json& c : object["components"])
            if (c.value("type", "") == "GameController") c["_startingBallCount"] = balls - 1;
    }
    return scene;
}

void EraseObjects(Json& scene, const std::function<bool(const Json&)>& drop) {
    Json& objects = scene["objects"];
    // erase returns the iterator after the removed object, so the loop advances by itself only
    // past an object it keeps; advancing in both cases would skip the next one.
    for (auto it = objects.begin(); it != objects.end();) it = drop(*it) ? objects.erase(it) : it + 1;
}

Json LoopedRigLevel(int balls) {
    Json scene = RigLevel(balls);
    LoopTheRig(scene);
    // The loop passes where the rig's score zone lies: without it (and without the end trigger)
    // the chain runs on for as long as the benchmark lasts, never game over.
    EraseObjects(scene, [](const Json& o) { return o.value("name", "") == "ScoreZone"; });
    for (Json& object : scene["objects"])
        if (object.value("name", "") == "Chain")
            for (Json& c : object["components"])
                // Room for the longest chain, so no ball is released during the run.
                if (c["type"] == "BoxCollider") c["size"] = {3.7, 3, 60}, c["center"] = {0, 1.7, -25};
    return scene;
}

void WriteLongChainAnchors(const fs::path& root, int balls) {
    Json anchors = Json::array();
    for (int i = 0; i < balls; ++i) {
        const int column = i % 5, layer = (i / 5) % 4, row = i / 20;
        anchors.push_back({(column - 2) * 0.55, layer * 0.55, -0.6 - row * 0.55});
    }
    WriteFile(root / "data/AnchorData.json",
              Json{{"type", "AnchorPositionData"}, {"name", "AnchorData"}, {"savedAnchorPositions", anchors}}.dump());
}

void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

fs::path MakeAssetFolder(const std::string& name, const std::vector<SceneFile>& scenes) {
    const fs::path game(BALLCHAIN_ASSET_DIR);
    const fs::path root = fs::temp_directory_path() / name;
    // The name alone decides the folder, so a second call with the same name wipes the first one's
    // files.
    fs::remove_all(root);
    fs::create_directories(root);
    for (const char* folder : {"templates", "data"})
        fs::copy(game / folder, root / folder, fs::copy_options::recursive);
    Json list = Json::array();
    for (const SceneFile& file : scenes) {
        WriteFile(root / "scenes" / file.name, file.scene.dump());
        list.push_back("scenes/" + file.name);
    }
    WriteFile(root / "build.json", Json{{"scenes", list}}.dump());
    return root;
}

bool LoadAssets(const fs::path& root, std::string& error) {
    AssetDatabase::SetRoot(root);
    std::vector<std::string> errors;
    // The data assets load only once the build list has; their problems arrive as a list, and just
    // the first is passed on.
    const bool ok = AssetDatabase::LoadBuildList(error) && AssetDatabase::LoadDataAssets(errors);
    if (!ok && error.empty() && !errors.empty()) error = errors.front();
    return ok;
}

bool StartScene(benchmark::State& state, const fs::path& root, int index) {
    Engine::Reset();
    Log::SetEcho(false);
    Random::InitState(1);
    std::string error;
    // Capturing begins before loading, so the error lines of a refused start can go into the skip
    // message.
    LogCapture log;
    if (LoadAssets(root, error) && Engine::Start(index)) return true;
    // A refused scene logs a line that names it, then one line per problem.
    for (const LogCapture::Line& line : log.Lines())
        if (line.level == LogLevel::Error) error += (error.empty() ? "" : " ") + line.text;
    state.SkipWithError((root.string() + ", scene " + std::to_string(index) + ": " + error).c_str());
    return false;
}

}  // namespace bench
