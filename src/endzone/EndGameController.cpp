/*
 * Opens a random share of the zone's holes, then waits for the chain to end the game. Awake
 * collects the holes below its object and spends DrawCount's draws on them. The trigger reacts
 * only to an object carrying a GameController.
 */
#include "endzone/EndGameController.h"

#include <cmath>

#include "chain/GameController.h"
#include "flow/EventManager.h"
#include "platform/Random.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/Collider.h"

BALLCHAIN_COMPONENT(EndGameController);

void EndGameController::Reflect(Fields<EndGameController>& f) {
    f.Field("_coverPercent", &EndGameController::_coverPercent);
}

void EndGameController::ValidateLoaded() const {
    // Above 100 the draws outgrow the holes without bound, and an infinite share never ends.
    if (!std::isfinite(_coverPercent) || _coverPercent < 0.0f || _coverPercent > 100.0f)
        throw FieldError("_coverPercent", "must be a number from 0 to 100");
}

// Counting up rounds a fraction upwards: 30 percent of 7 holes is 2.1, so 3 draws. No holes or 0
// percent gives none.
int EndGameController::DrawCount(float coverPercent, int holes) {
    const float n = coverPercent * static_cast<float>(holes) / 100.0f;
    if (!std::isfinite(n)) return 0;  // refused in data files; never a loop without end
    int draws = 0;
    while (static_cast<float>(draws) < n) ++draws;
    return draws;
}

void EndGameController::Awake() {
    std::vector<EndGameHole*> found;
    gameObject().GetComponentsInChildren(found);
    for (EndGameHole* hole : found) _endGameHoles.emplace_back(hole);
    if (_endGameHoles.empty()) return;
    const int draws = DrawCount(_coverPercent, static_cast<int>(_endGameHoles.size()));
    for (int i = 0; i < draws; ++i) {
        // Picks are independent, so a hole can come up twice: even 100 percent may leave some lids
        // on.
        const int pick = Random::Range(0, static_cast<int>(_endGameHoles.size()));
        _endGameHoles[static_cast<std::size_t>(pick)]->RemoveCover();
    }
}

void EndGameController::OnTriggerEnter(Collider& other) {
    if (other.GetComponent<GameController>()) EventManager::GameOver();
}
