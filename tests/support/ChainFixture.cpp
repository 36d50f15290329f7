/*
 * Copies the game's assets through GameHarness::WriteAsset into a private folder, so a test can
 * add or replace files and leave the originals alone. LoadScene stores its text as a scene file
 * and hands that path to LoadLevel, which rewrites the build list to this one entry and starts the
 * harness. The lookups read the running scene, so load one first.
 */
#include "support/ChainFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "chain/Balls.h"
#include "chain/GameController.h"
#include "platform/loop/Engine.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/SceneObjects.h"

std::string ChainFixture::GameAsset(const std::string& relativePath) {
    std::ifstream in(std::filesystem::path(BALLCHAIN_ASSET_DIR) / relativePath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ChainFixture::ChainFixture() {
    const std::filesystem::path root(BALLCHAIN_ASSET_DIR);
    for (const char* folder : {"templates", "data", "scenes"})
        for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
            const std::string file = std::string(folder) + "/" + entry.path().filename().string();
            game.WriteAsset(file, GameAsset(file));
        }
}

bool ChainFixture::LoadScene(const std::string& sceneJson) {
    game.WriteAsset("scenes/Test.json", sceneJson);
    return LoadLevel("scenes/Test.json");
}

bool ChainFixture::LoadLevel(const std::string& sceneFile) {
    game.WriteAsset("build.json", R"({"scenes": [")" + sceneFile + R"("]})");
    return game.Start(0);
}

GameObject* ChainFixture::Find(const std::string& path) const {
    // For "A/B/C" the root must be named "A" and is asked for "B/C"; without a slash the whole
    // path is the root's name.
    const std::size_t slash = path.find('/');
    for (Transform* root : Engine::ActiveScene().roots()) {
        if (root->gameObject().name() != path.substr(0, slash)) continue;
        if (slash == std::string::npos) return &root->gameObject();
        // A root that lacks the child does not end the search, as a later root may have the same
        // name.
        if (Transform* found = root->Find(path.substr(slash + 1))) return &found->gameObject();
    }
    return nullptr;
}

GameController& ChainFixture::controller() const { return GameController::instance.Require(); }

std::vector<GameObject*> ChainFixture::Balls() const {
    std::vector<GameObject*> out;
    for (::Balls* ball : FindObjectsOfType<::Balls>()) out.push_back(&ball->gameObject());
    return out;
}
