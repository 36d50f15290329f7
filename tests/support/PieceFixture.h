#pragma once
#include <string>

#include "platform/Math.h"
#include "support/ChainFixture.h"

/// The game's rig level with its end zone and kill height taken out, and what a test adds:
/// objects written into the scene file, or templates placed while it runs.
class PieceFixture : public ChainFixture {
public:
    /// Loads the rig level with `startingBalls` balls added to its scene ball and the objects of
    /// the JSON list `extraObjects` appended to the scene.
    bool LoadRig(const std::string& extraObjects = "[]", int startingBalls = 7);

    /// A copy of the game's template `name` at `position` (and `eulerDegrees`).
    GameObject& Place(const std::string& templateName, const glm::vec3& position,
                      const glm::vec3& eulerDegrees = glm::vec3(0.0f));
    /// Moves a ball's body to `position` now.
    static void Teleport(GameObject& ball, const glm::vec3& position);
};
