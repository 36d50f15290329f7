/*
 * Edits the rig level's JSON in memory and loads the result as the test scene. LoadRig comes
 * first; Place and Teleport then act on the running scene.
 */
#include "support/PieceFixture.h"

#include <nlohmann/json.hpp>

#include "platform/physics/Rigidbody.h"
#include "platform/scenes/AssetDatabase.h"
#include "platform/scenes/SceneObjects.h"

bool PieceFixture::LoadRig(const std::string& extraObjects, int startingBalls) {
    nlohmann::json scene = nlohmann::json::parse(GameAsset("scenes/RigLevel.json"));
    auto& objects = scene["objects"];
    for (auto it = objects.begin(); it != objects.end();) {
        // Entries without a name, such as template instances, read as "" and are kept.
        const std::string name = it->value("name", "");
        if (name == "ScoreZone" || name == "KillHeight") {
            // erase returns the next object, so the loop must not advance again or it would skip
            // one.
            it = objects.erase(it);
            continue;
        }
        if (name == "Chain")
            for (auto& component : (*it)["components"])
                if (component["type"] == "GameController") component["_startingBallCount"] = startingBalls;
        ++it;
    }
    objects.push_back({{"instance", "GameCanvas"}});  // the screen manager that shows the end score
    // `extraObjects` must be a JSON list even for one object; malformed text makes parse throw.
    for (const auto& extra : nlohmann::json::parse(extraObjects)) objects.push_back(extra);
    return LoadScene(scene.dump());
}

GameObject& PieceFixture::Place(const std::string& templateName, const glm::vec3& position,
                                const glm::vec3& eulerDegrees) {
    return Instantiate(AssetDatabase::Template(templateName), position, Math::Euler(eulerDegrees));
}

void PieceFixture::Teleport(GameObject& ball, const glm::vec3& position) {
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    body.setPosition(position);
    // Without this the ball would carry its old velocity on from the new place.
    body.setVelocity(glm::vec3(0.0f));
}
