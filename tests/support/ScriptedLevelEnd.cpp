/*
 * Counts game time in Update, pops balls on the way and then raises the events that end the level.
 * Ended listens to both OnWin and OnLose, so once either is raised Update does nothing more.
 */
#include "support/ScriptedLevelEnd.h"

#include "chain/Balls.h"
#include "chain/GameController.h"
#include "flow/EventManager.h"
#include "platform/input/Input.h"
#include "platform/loop/Time.h"
#include "ui/UIManager.h"

BALLCHAIN_COMPONENT(ScriptedLevelEnd);

void UseScriptedLevelEnd() {}

void ScriptedLevelEnd::Reflect(Fields<ScriptedLevelEnd>& f) {
    f.Field("_after", &ScriptedLevelEnd::_after)
        .Field("_outcome", &ScriptedLevelEnd::_outcome)
        .Field("_score", &ScriptedLevelEnd::_score)
        .Field("_pop", &ScriptedLevelEnd::_pop)
        .Field("_popAt", &ScriptedLevelEnd::_popAt);
}

void ScriptedLevelEnd::OnEnable() {
    EventManager::OnWin.Add<&ScriptedLevelEnd::Ended>(this);
    EventManager::OnLose.Add<&ScriptedLevelEnd::Ended>(this);
}

void ScriptedLevelEnd::OnDisable() {
    EventManager::OnWin.Remove<&ScriptedLevelEnd::Ended>(this);
    EventManager::OnLose.Remove<&ScriptedLevelEnd::Ended>(this);
}

void ScriptedLevelEnd::Update() {
    if (_ended) return;
    // Latched, so a press let go long before the end still wins a ByHold level.
    _held = _held || Input::GetMouseButton(0);
    _elapsed += Time::deltaTime();
    // Checked before the end time, so a frame that passes both still pops first.
    if (!_popped && _elapsed >= _popAt) {
        _popped = true;
        // The controller and its list are looked at again before each pop, so a _pop above the
        // number of balls stops early.
        for (int i = 0; i < _pop && GameController::instance && !GameController::instance->activeBalls().empty(); ++i)
            GameController::instance->activeBalls()[0]->GetComponent<Balls>()->PopDeath();
    }
    if (_elapsed < _after) return;
    EventManager::GameOver();
    // Set before the outcome is raised, so win and lose handlers find the score in place.
    if (_score > 0) UIManager::instance->SetEndGameScore(_score);
    const bool won = _outcome == ScriptedOutcome::Win || (_outcome == ScriptedOutcome::ByHold && _held);
    if (won)
        EventManager::WinEvent();
    else
        EventManager::LoseEvent();
}
