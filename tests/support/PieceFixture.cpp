#include "support/PieceFixture.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "chain/Balls.h"
#include "chain/GameController.h"
#include "platform/loop/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenes/AssetDatabase.h"
#include "platform/scenes/SceneObjects.h"

namespace {
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

PieceFixture::PieceFixture() {
    const std::filesystem::path root(BALLCHAIN_ASSET_DIR);
    for (const char* folder : {"templates", "data", "scenes"})
        for (const auto& entry : std::filesystem::directory_iterator(root / folder))
            game.WriteAsset(std::string(folder) + "/" + entry.path().filename().string(), ReadText(entry.path()));
}

bool PieceFixture::LoadRig(const std::string& extraObjects, int startingBalls) {
    nlohmann::json scene =
        nlohmann::json::parse(ReadText(std::filesystem::path(BALLCHAIN_ASSET_DIR) / "scenes/RigLevel.json"));
    auto& objects = scene["objects"];
    for (auto it = objects.begin(); it != objects.end();) {
        const std::string name = it->value("name", "");
        if (name == "ScoreZone" || name == "KillHeight") {
            it = objects.erase(it);
            continue;
        }
        if (name == "Chain")
            for (auto& component : (*it)["components"])
                if (component["type"] == "GameController") component["_startingBallCount"] = startingBalls;
        ++it;
    }
    objects.push_back({{"instance", "GameCanvas"}});  // the screen manager that shows the end score
    for (const auto& extra : nlohmann::json::parse(extraObjects)) objects.push_back(extra);
    game.WriteAsset("scenes/Test.json", scene.dump());
    game.WriteAsset("build.json", R"({"scenes": ["scenes/Test.json"]})");
    return game.Start(0);
}

bool PieceFixture::LoadLevel(const std::string& sceneFile) {
    game.WriteAsset("build.json", R"({"scenes": [")" + sceneFile + R"("]})");
    return game.Start(0);
}

GameObject& PieceFixture::Place(const std::string& templateName, const glm::vec3& position,
                                const glm::vec3& eulerDegrees) {
    return Instantiate(AssetDatabase::Template(templateName), position, Math::Euler(eulerDegrees));
}

GameObject* PieceFixture::Find(const std::string& path) const {
    const std::size_t slash = path.find('/');
    for (Transform* root : Engine::ActiveScene().roots()) {
        if (root->gameObject().name() != path.substr(0, slash)) continue;
        if (slash == std::string::npos) return &root->gameObject();
        if (Transform* found = root->Find(path.substr(slash + 1))) return &found->gameObject();
    }
    return nullptr;
}

GameController& PieceFixture::controller() const { return GameController::instance.Require(); }

std::vector<GameObject*> PieceFixture::Balls() const {
    std::vector<GameObject*> out;
    for (::Balls* ball : FindObjectsOfType<::Balls>()) out.push_back(&ball->gameObject());
    return out;
}

void PieceFixture::Teleport(GameObject& ball, const glm::vec3& position) {
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    body.setPosition(position);
    body.setVelocity(glm::vec3(0.0f));
}
