/*
 * Gives the event bus its raise functions: each reports the event to the trace sink if one
 * listens, then raises the matching callback list with the same arguments. The report comes first,
 * so a recorded run lists an event ahead of those its handlers raise in turn. Handlers run whether
 * or not a sink is installed.
 */
#include "flow/EventManager.h"

#include "flow/EventTrace.h"
#include "platform/objects/GameObject.h"

namespace {
// Payloads are built only when a trace sink listens: raises stay allocation-free otherwise.
void Trace(const char* name) {
    if (EventTrace::Active()) EventTrace::Report(name);
}
// Has no check of its own: callers test Active() first, because the payload argument would be
// built before this call could refuse it.
void Trace(const char* name, const nlohmann::json& payload) { EventTrace::Report(name, payload); }
}  // namespace

void EventManager::SceneStartEvent() {
    Trace("OnSceneStart");
    OnSceneStart.Raise();
}

void EventManager::GameStartEvent() {
    Trace("OnGameStart");
    OnGameStart.Raise();
}

void EventManager::WinEvent() {
    Trace("OnWin");
    OnWin.Raise();
}

void EventManager::LoseEvent() {
    Trace("OnLose");
    OnLose.Raise();
}

void EventManager::SceneEndEvent() {
    Trace("OnSceneEnd");
    OnSceneEnd.Raise();
}

void EventManager::SpeedChangesEvent(float normalizedSpeed, float normalizedInput) {
    if (EventTrace::Active())
        Trace("OnSpeedChanges", {{"normalizedSpeed", normalizedSpeed}, {"normalizedInput", normalizedInput}});
    OnSpeedChanges.Raise(normalizedSpeed, normalizedInput);
}

void EventManager::BallDeath(GameObject& go) {
    // Name and id are read before the handlers run, so the record doesn't depend on what they do
    // to the ball.
    if (EventTrace::Active()) Trace("OnBallDeath", {{"ball", go.name()}, {"id", go.instanceId()}});
    OnBallDeath.Raise(go);
}

void EventManager::GameOver() {
    Trace("OnGameOver");
    OnGameOver.Raise();
}

void EventManager::EndGameBallDeath(GameObject& go) {
    if (EventTrace::Active()) Trace("OnEndGameDeath", {{"ball", go.name()}, {"id", go.instanceId()}});
    OnEndGameDeath.Raise(go);
}

void EventManager::PlayerTravel(float v) {
    if (EventTrace::Active()) Trace("OnPlayerTravel", {{"fraction", v}});
    OnPlayerTravel.Raise(v);
}

void EventManager::BallAugment(int v) {
    if (EventTrace::Active()) Trace("OnBallAugment", {{"amount", v}});
    OnBallAugment.Raise(v);
}

void EventManager::ResetTransform(Transform& trans) {
    trans.setPosition(glm::vec3(0.0f));
    // glm takes w first, so this is the identity rotation.
    trans.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}
