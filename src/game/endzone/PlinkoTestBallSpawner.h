#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"

/// A trial spawner of loose balls over the board. Nothing in the game drives it.
class PlinkoTestBallSpawner final : public Component {
public:
    static void Reflect(Fields<PlinkoTestBallSpawner>& f);

private:
    void SpawnBall(int spawnAmount);

    Ref<GameObject> _ballTemplate;
    Ref<Transform> _spawnPosition;
};
