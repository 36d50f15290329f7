/*
 * Prepares a temporary asset folder and plays the game's interface from it. The constructor copies
 * the data and templates, the Write methods add scenes, templates and the build list as JSON text,
 * and Start then loads from that folder. Whatever a scene needs must therefore be written before
 * Start, and `sceneSystemFields` must be set before WriteScene reads it. Taps go through the
 * harness's pointer at the button's position, with frames run between press and release.
 */
#include "UiFixture.h"

#include <filesystem>
#include <fstream>

#include "platform/objects/Transform.h"
#include "platform/ui/Button.h"
#include "ui/UIManager.h"

namespace fs = std::filesystem;

// `assets` is declared before `game` in the class, so it is constructed by the time its path is
// passed on, and it is destroyed after the harness.
UiFixture::UiFixture() : game(assets.path()) {
    const fs::path source = BALLCHAIN_ASSET_DIR;
    fs::create_directories(assets / "scenes");
    // Copies, not links: the game refuses a file whose own link leads out of its asset folder.
    fs::copy(source / "data", assets / "data", fs::copy_options::recursive);
    fs::copy(source / "templates", assets / "templates", fs::copy_options::recursive);
}

void UiFixture::WriteScene(const std::string& name, const std::string& sceneType, const std::string& extraObjects,
                           const std::string& canvasTemplate) {
    std::string objects = R"({"name": "SceneSystem", "components": [{"type": "SceneSystem", "sceneType": ")" +
                          sceneType + "\"" + (sceneSystemFields.empty() ? "" : ", " + sceneSystemFields) + R"(}]},
    {"name": "PreferenceManager", "components": [{"type": "PreferenceManager"}]},
    {"name": "GameManager", "components": [{"type": "GameManager"}]})";
    if (!canvasTemplate.empty()) objects += R"(, {"instance": ")" + canvasTemplate + R"("})";
    if (!extraObjects.empty()) objects += ", " + extraObjects;
    std::ofstream(assets / "scenes" / (name + ".json"))
        << R"({"name": ")" + name + R"(", "objects": [)" + objects + "]}";
}

void UiFixture::WriteTemplate(const std::string& name, const std::string& json) {
    const fs::path file = assets / "templates" / (name + ".json");
    // Removing a file that does not exist is no error, so this serves both a new template and the
    // replacement of a copied one.
    fs::remove(file);
    std::ofstream(file) << json;
}

void UiFixture::WriteBuildList(const std::vector<std::string>& names) {
    std::string list;
    // Names A and B become "scenes/A.json", "scenes/B.json". Their position here is the index that
    // Start takes.
    for (const std::string& n : names) list += (list.empty() ? "\"scenes/" : ", \"scenes/") + n + ".json\"";
    std::ofstream(assets / "build.json") << R"({"scenes": [)" + list + "]}";
}

bool UiFixture::Start(int buildIndex) {
    if (!game.Start(buildIndex)) return false;
    game.Frames(1);
    return true;
}

UIManager& UiFixture::ui() const { return *UIManager::instance; }

void UiFixture::Tap(const Button& button) {
    // Read once, so press and release hit the same point even if the button moves in between.
    const glm::vec3 at = button.transform().position();
    game.Hold(at.x, at.y);
    game.Frames(1);
    game.Release(at.x, at.y);
    game.Frames(2);
}

void UiFixture::DoubleTap(const Button& button) {
    const glm::vec3 at = button.transform().position();
    game.Hold(at.x, at.y);
    game.Frames(1);
    game.Release(at.x, at.y);
    game.Frames(1);
    game.Hold(at.x, at.y);
    game.Frames(1);
    game.Release(at.x, at.y);
    game.Frames(2);
}
