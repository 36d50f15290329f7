#pragma once
#include <string>
#include <vector>

#include "platform/objects/GameObject.h"
#include "support/GameHarness.h"

class GameController;

/// A harness on a private copy of the game's templates, data and scenes, plus scenes written by
/// the test.
class ChainFixture {
public:
    ChainFixture();

    /// Loads `sceneJson` as the only scene.
    bool LoadScene(const std::string& sceneJson);
    /// Loads a scene file of the game's assets ("scenes/RigLevel.json") as the only scene.
    bool LoadLevel(const std::string& sceneFile);
    /// Loads the game's rig level (assets/scenes/RigLevel.json) as the only scene.
    bool LoadRigLevel() { return LoadLevel("scenes/RigLevel.json"); }

    GameObject* Find(const std::string& path) const;
    GameController& controller() const;
    /// The live balls of the scene, in scene order.
    std::vector<GameObject*> Balls() const;

    /// The text of a file of the game's assets (relative to assets/).
    static std::string GameAsset(const std::string& relativePath);

    GameHarness game;
};
