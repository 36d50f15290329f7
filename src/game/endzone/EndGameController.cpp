#include "endzone/EndGameController.h"

#include <cmath>
#include <utility>
#include <vector>

#include "chain/Balls.h"
#include "chain/GameController.h"
#include "flow/EventManager.h"
#include "platform/Random.h"
#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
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
    EventManager::GameOver();
}

// A zone whose balls come to rest outside its holes would hold a still screen for ever. Every
// ball is measured against where it stood when the quiet spell began; one that has gone further,
// or a ball that has left the chain, starts the spell again. At the end of a full spell, or
// once the watch has lasted its limit, the balls pop as ordinary deaths: the chain controller's
// rule for an emptied chain decides the level, once, exactly as when the last ball drops into a
// hole.
Routine EndGameController::WatchForRest() {
    std::vector<std::pair<Ref<GameObject>, glm::vec3>> marks;
    std::vector<Ref<GameObject>> balls;  // the live ones at each look; room kept between looks
    const double watchBegan = Time::time();
    double quietSince = watchBegan;
    for (;;) {
        co_await WaitForSeconds(0.25f);
        const GameController* chain = GameController::instance.get();
        if (!chain || chain->isGameOver) co_return;

        balls.clear();
        for (const Ref<GameObject>& ball : chain->activeBalls())
            if (ball) balls.push_back(ball);
        bool moved = balls.size() != marks.size();
        for (std::size_t i = 0; !moved && i < balls.size(); ++i)
            moved = balls[i] != marks[i].first ||
                    glm::distance(balls[i]->transform().position(), marks[i].second) > kRestDistance;
        // A ball that rolls on and on over a flat floor (nothing brakes a rolling sphere) would
        // hold the zone open just as well: the watch has a limit.
        const bool overdue = Time::time() - watchBegan >= kLongestWatchSeconds;
        if (moved && !overdue) {
            marks.clear();
            for (const Ref<GameObject>& ball : balls) marks.emplace_back(ball, ball->transform().position());
            quietSince = Time::time();
            continue;
        }
        if (!overdue && Time::time() - quietSince < kRestSeconds) continue;
        for (const Ref<GameObject>& ball : balls)
            if (Balls* live = ball ? ball->GetComponent<Balls>() : nullptr) live->PopDeath();
        co_return;
    }
}
