/*
 * Raises game over when the chain controller's collider enters.
 */
#include "chain/GameOverTrigger.h"

#include "chain/GameController.h"
#include "flow/EventManager.h"
#include "platform/physics/Collider.h"

BALLCHAIN_COMPONENT(GameOverTrigger);

void GameOverTrigger::Reflect(Fields<GameOverTrigger>&) {}

void GameOverTrigger::OnTriggerEnter(Collider& other) {
    if (_raised || !other.GetComponent<GameController>()) return;
    // Set before the event goes out, so an entry during its handling raises nothing.
    _raised = true;
    EventManager::GameOver();
}
