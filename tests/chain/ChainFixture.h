#pragma once
#include <string>
#include <vector>

#include "platform/objects/GameObject.h"
#include "support/GameHarness.h"

class GameController;

/// A harness on a private copy of the game's templates and data, plus scenes written by the
/// test, or the game's own rig level.
class ChainFixture {
public:
    ChainFixture();

    /// Loads `sceneJson` as the only scene.
    bool LoadScene(const std::string& sceneJson);
    /// Loads the game's rig level (assets/scenes/RigLevel.json) as the only scene.
    bool LoadRigLevel();

    GameObject* Find(const std::string& path) const;
    GameController& controller() const;
    /// The live balls of the scene, in scene order.
    std::vector<GameObject*> Balls() const;

    GameHarness game;
};
