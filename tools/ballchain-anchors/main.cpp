// ballchain-anchors [ASSET_DIR]: loads scenes/AnchorReference.json, captures the connected
// anchors of its balls' joints with AnchorPositionData::SaveData and writes data/AnchorData.json.
#include <cstdio>
#include <string>

#include "AnchorCapture.h"
#include "chain/AnchorPositionData.h"
#include "platform/files/Files.h"
#include "platform/loop/Engine.h"
#include "platform/scenes/AssetDatabase.h"

// Returns 0 once the file is written and 1 on any handled failure, with the reason on the error
// stream.
int main(int argc, char** argv) {
    // The root has to be set before the data assets are loaded, since they are read from it.
    if (argc > 1) AssetDatabase::SetRoot(argv[1]);
    std::vector<std::string> errors;
    if (!AssetDatabase::LoadDataAssets(errors)) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    AnchorPositionData captured;
    std::string error;
    if (!CaptureAnchors("scenes/AnchorReference.json", captured, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // One anchor per line, to five decimals: readable, and diffs show which anchor moved.
    std::string text =
        "{\n  \"type\": \"AnchorPositionData\",\n  \"name\": \"AnchorData\",\n  \"_currentIndex\": 0,\n"
        "  \"savedAnchorPositions\": [\n";
    for (std::size_t i = 0; i < captured.savedAnchorPositions.size(); ++i) {
        const glm::vec3& a = captured.savedAnchorPositions[i];
        char line[96];
        // JSON allows no trailing comma, so the last anchor gets none: of three, indices 0 and 1
        // do. An anchor of (0.5, -1, 0) becomes [0.50000, -1.00000, 0.00000].
        std::snprintf(line, sizeof line, "    [%.5f, %.5f, %.5f]%s\n", a.x, a.y, a.z,
                      i + 1 < captured.savedAnchorPositions.size() ? "," : "");
        text += line;
    }
    text += "  ]\n}\n";
    const auto file = AssetDatabase::Root() / "data/AnchorData.json";
    // The engine can go before the write, because the captured object now holds plain positions
    // and no longer points to the scene's joints.
    Engine::Reset();
    try {
        // Nothing is written until the whole text is ready, so a failed capture leaves the
        // existing file as it was.
        Files::WriteAtomically(file, text);
    } catch (const FileError& e) {
        std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), e.what());
        return 1;
    }
    std::printf("%zu anchors written to %s\n", captured.savedAnchorPositions.size(), file.c_str());
    return 0;
}
