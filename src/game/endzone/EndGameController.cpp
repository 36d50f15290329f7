#include "endzone/EndGameController.h"

#include <cmath>
#include <vector>

#include "chain/Balls.h"
#include "chain/GameController.h"
#include "endzone/BallRest.h"
#include "flow/EventManager.h"
#include "platform/Random.h"
#include "platform/camera/CameraBrain.h"
#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

BALLCHAIN_COMPONENT(EndGameController);

void EndGameController::Reflect(Fields<EndGameController>& f) {
    f.Field("_coverPercent", &EndGameController::_coverPercent).Field("_endCam", &EndGameController::_endCam);
}

void EndGameController::ValidateLoaded() const {
    // Above 100 the draws outgrow the holes without bound, and an infinite share never ends.
    if (!std::isfinite(_coverPercent) || _coverPercent < 0.0f || _coverPercent > 100.0f)
        throw FieldError("_coverPercent", "must be a number from 0 to 100");
}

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
        const int pick = Random::Range(0, static_cast<int>(_endGameHoles.size()));
        _endGameHoles[static_cast<std::size_t>(pick)]->RemoveCover();
    }
}

void EndGameController::OnTriggerEnter(Collider& other) {
    if (!other.GetComponent<GameController>()) return;
    if (!_restWatch.running()) _restWatch = StartCoroutine(WatchForRest());
    if (_endCam && !_endCam->gameObject().activeSelf()) {
        if (Camera* main = Camera::main())
            if (CameraBrain* brain = main->GetComponent<CameraBrain>()) brain->defaultBlend = {Ease::OutQuad, 1.2f};
        _endCam->gameObject().SetActive(true);
    }
    EventManager::GameOver();
}

// A zone whose balls come to rest outside its holes would hold a still screen for ever. A ball
// that has settled (BallRest) can go nowhere: it pops as an ordinary death, so the chain
// controller's rule for an emptied chain decides the level, once, exactly as when the last ball
// drops into a hole. A ball that rolls on and on over a flat floor (nothing brakes a rolling
// sphere) would hold the zone open just as well: once the watch has lasted its limit, every
// ball still out pops.
Routine EndGameController::WatchForRest() {
    BallRest rest;
    const double watchBegan = Time::time();
    for (;;) {
        co_await WaitForSeconds(BallRest::kLookEvery);
        const GameController* chain = GameController::instance.get();
        if (!chain || chain->isGameOver) co_return;
        const bool overdue = Time::time() - watchBegan >= kLongestWatchSeconds;
        const std::vector<Ref<GameObject>> settled =
            overdue ? chain->activeBalls() : rest.Look(chain->activeBalls(), Time::time());
        for (const Ref<GameObject>& ball : settled)
            if (Balls* live = ball ? ball->GetComponent<Balls>() : nullptr) live->PopDeath();
        if (overdue) co_return;
    }
}
