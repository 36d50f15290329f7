/*
 * Spawns loose copies of a ball template about a spawn point, after first declaring the level won
 * if it is not already over. Each copy is shifted along the spawn point's forward axis.
 */
#include "endzone/PlinkoTestBallSpawner.h"

#include "chain/GameController.h"
#include "flow/EventManager.h"
#include "platform/Random.h"
#include "platform/objects/Transform.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenes/SceneObjects.h"

BALLCHAIN_COMPONENT(PlinkoTestBallSpawner);

void PlinkoTestBallSpawner::Reflect(Fields<PlinkoTestBallSpawner>& f) {
    f.Field("_ballTemplate", &PlinkoTestBallSpawner::_ballTemplate)
        .Field("_spawnPosition", &PlinkoTestBallSpawner::_spawnPosition);
}

void PlinkoTestBallSpawner::SpawnBall(int spawnAmount) {
    if (!GameController::instance->isGameOver) EventManager::WinEvent();
    for (int i = 0; i < spawnAmount; ++i) {
        const float r = static_cast<float>(Random::Range(-1, 1));
        const glm::vec3 at = _spawnPosition->position() + _spawnPosition->forward() * r * 0.5f;
        GameObject& ball = Instantiate(*_ballTemplate, at, glm::quat(1, 0, 0, 0));
        // The template must carry a Rigidbody, as it is used unchecked; the joint is optional, and
        // is removed so that nothing tethers the ball.
        ball.GetComponent<Rigidbody>()->setDrag(0.0f);
        if (ConfigurableJoint* joint = ball.GetComponent<ConfigurableJoint>()) Destroy(*joint);
    }
}
