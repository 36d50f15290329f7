/*
 * Runs the peg-board end zone from layout to win. Awake stands the sticks on the board; later the
 * chain controller's object entering the trigger starts two coroutines side by side and announces
 * the game over. One steps through the cameras and then declares a win if the level is still
 * undecided, while the other keeps spending balls that have stopped. Both consult the chain
 * controller's isGameOver, so a level decided elsewhere ends the watch and holds back the timer's
 * win.
 */
#include "endzone/EndGamePlinko.h"

#include <cmath>

#include "chain/Balls.h"
#include "chain/GameController.h"
#include "endzone/BallRest.h"
#include "endzone/PlinkoLayout.h"
#include "flow/EventManager.h"
#include "platform/loop/Time.h"
#include "platform/objects/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/scenes/SceneObjects.h"

BALLCHAIN_COMPONENT(EndGamePlinko);

void EndGamePlinko::Reflect(Fields<EndGamePlinko>& f) {
    f.Field("_range", &EndGamePlinko::_range)
        .Field("_stickTemplate", &EndGamePlinko::_stickTemplate)
        .Field("_offset", &EndGamePlinko::_offset)
        .Field("_transitionCam", &EndGamePlinko::_transitionCam)
        .Field("_endCam", &EndGamePlinko::_endCam)
        .Field("_endGameTimer", &EndGamePlinko::_endGameTimer);
}

void EndGamePlinko::ValidateLoaded() const {
    // With a range of 0 or less no positions are made, so Awake never touches the template and it
    // may be left out.
    if (_range > 0 && !_stickTemplate) throw FieldError("_stickTemplate", "must name the stick template");
    if (!_transitionCam) throw FieldError("_transitionCam", "must name the first camera of the end sequence");
    if (!_endCam) throw FieldError("_endCam", "must name the final camera of the end sequence");
    if (!std::isfinite(_endGameTimer)) throw FieldError("_endGameTimer", "must be a finite number of seconds");
}

std::vector<glm::vec3> EndGamePlinko::CreatePositions(int range) const {
    return PlinkoPositions(transform().position(), range, _offset);
}

void EndGamePlinko::Awake() {
    if (Camera* main = Camera::main()) _vantageBrain = main->GetComponent<CameraBrain>();
    _cachedRot = transform().rotation();
    // The layout is computed in world axes, so the board must stand unrotated while the sticks are
    // placed; as its children they then turn with it when the rotation is put back.
    transform().setRotation(glm::quat(1, 0, 0, 0));
    for (const glm::vec3& at : CreatePositions(_range))
        Instantiate(*_stickTemplate, at, _stickTemplate->transform().rotation(), &transform());
    transform().setRotation(_cachedRot);
}

void EndGamePlinko::Update() {
    if (!DebugDraw::enabled()) return;
    for (const glm::vec3& at : CreatePositions(_range)) DebugDraw::DrawSphere(at, 0.5f, Color(1, 0, 1, 1));
}

void EndGamePlinko::OnTriggerEnter(Collider& other) {
    if (!other.GetComponent<GameController>()) return;
    StartCoroutine(EndGameTimer());
    if (!_restWatch.running()) _restWatch = StartCoroutine(SpendBallsAtRest());
    EventManager::GameOver();
}

// A ball that stops on a peg, a ledge or the run-in will never reach a hole: once settled
// (BallRest) it is spent like a ball in a hole, without a score, so the last ball to land ends
// the level within moments instead of at the end timer, which stays for balls that never stop.
Routine EndGamePlinko::SpendBallsAtRest() {
    // Lives as long as this coroutine, so its marks carry over from one look to the next and each
    // new watch starts without old ones.
    BallRest rest;
    for (;;) {
        co_await WaitForSeconds(BallRest::kLookEvery);
        // Fetched afresh after each wait, since the controller may have gone or the game ended in
        // the meantime.
        const GameController* chain = GameController::instance.get();
        if (!chain || chain->isGameOver) co_return;
        for (const Ref<GameObject>& ball : rest.Look(chain->activeBalls(), Time::time()))
            if (Balls* live = ball ? ball->GetComponent<Balls>() : nullptr) live->EndGameDeath();
    }
}

// Each blend is set before its camera is switched on. The final camera follows after 1 s, and the
// win check _endGameTimer later: 16 s after the trigger with the default of 15.
Routine EndGamePlinko::EndGameTimer() {
    _vantageBrain->defaultBlend = {Ease::InQuad, 1.0f};
    _transitionCam->gameObject().SetActive(true);
    co_await WaitForSeconds(1.0f);
    _vantageBrain->defaultBlend = {Ease::OutQuad, 1.5f};
    _endCam->gameObject().SetActive(true);
    co_await WaitForSeconds(_endGameTimer);
    if (!isGameAlreadyOver && !GameController::instance->isGameOver) EventManager::WinEvent();
}
