#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/objects/GameObject.h"
#include "support/GameHarness.h"

class GameController;

/// The game's rig level with its end zone and kill height taken out, and what a test adds:
/// objects written into the scene file, or templates placed while it runs.
class PieceFixture {
public:
    PieceFixture();

    /// Loads the rig level with `startingBalls` balls added to its scene ball and the objects of
    /// the JSON list `extraObjects` appended to the scene.
    bool LoadRig(const std::string& extraObjects = "[]", int startingBalls = 7);
    /// Loads a scene file of the game's assets as the only scene.
    bool LoadLevel(const std::string& sceneFile);

    /// A copy of the game's template `name` at `position` (and `eulerDegrees`).
    GameObject& Place(const std::string& templateName, const glm::vec3& position,
                      const glm::vec3& eulerDegrees = glm::vec3(0.0f));
    GameObject* Find(const std::string& path) const;
    GameController& controller() const;
    /// The live balls of the scene, in scene order.
    std::vector<GameObject*> Balls() const;
    /// Moves a ball's body to `position` now.
    static void Teleport(GameObject& ball, const glm::vec3& position);

    GameHarness game;
};
