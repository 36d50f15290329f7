/*
 * Subscribes to the event bus for the recorder's lifetime and appends one string per event, so a
 * test can check what was raised and in which order. Construction and destruction both go through
 * Connect, which adds or removes the same handlers. A payload ends up either in the string or, for
 * speed and travel, in public fields that hold the latest value.
 */
#include "support/EventRecorder.h"

#include <algorithm>

#include "flow/EventManager.h"
#include "platform/objects/GameObject.h"

EventRecorder::EventRecorder() { Connect(true); }
EventRecorder::~EventRecorder() { Connect(false); }

void EventRecorder::Connect(bool add) {
    // Both directions share the list of hooks below, so whatever is added is also removed. The
    // handlers are bound to `this`; one left behind would call into a destroyed recorder.
    auto hook = [add](auto& list, auto handler) { add ? list.Add(handler) : list.Remove(handler); };
    using E = EventManager;
    hook(E::OnSceneStart, CallbackList<>::Handler::Of<&EventRecorder::SceneStart>(this));
    hook(E::OnGameStart, CallbackList<>::Handler::Of<&EventRecorder::GameStart>(this));
    hook(E::OnWin, CallbackList<>::Handler::Of<&EventRecorder::Win>(this));
    hook(E::OnLose, CallbackList<>::Handler::Of<&EventRecorder::Lose>(this));
    hook(E::OnSceneEnd, CallbackList<>::Handler::Of<&EventRecorder::SceneEnd>(this));
    hook(E::OnSpeedChanges, CallbackList<float, float>::Handler::Of<&EventRecorder::SpeedChanges>(this));
    hook(E::OnBallDeath, CallbackList<GameObject&>::Handler::Of<&EventRecorder::BallDeath>(this));
    hook(E::OnGameOver, CallbackList<>::Handler::Of<&EventRecorder::GameOver>(this));
    hook(E::OnEndGameDeath, CallbackList<GameObject&>::Handler::Of<&EventRecorder::EndGameDeath>(this));
    hook(E::OnPlayerTravel, CallbackList<float>::Handler::Of<&EventRecorder::PlayerTravel>(this));
    hook(E::OnBallAugment, CallbackList<int>::Handler::Of<&EventRecorder::BallAugment>(this));
}

void EventRecorder::SpeedChanges(float speed, float input) {
    events_.push_back("OnSpeedChanges");
    lastNormalizedSpeed = speed;
    lastNormalizedInput = input;
}

void EventRecorder::BallDeath(GameObject& go) { events_.push_back("OnBallDeath:" + go.name()); }
void EventRecorder::EndGameDeath(GameObject& go) { events_.push_back("OnEndGameDeath:" + go.name()); }

void EventRecorder::PlayerTravel(float v) {
    // Clear empties only the list of strings, so lastTravel keeps its value across it.
    events_.push_back("OnPlayerTravel");
    lastTravel = v;
}

int EventRecorder::Count(const std::string& prefix) const {
    // rfind from position 0 can match only at the start: "OnBallDeath" counts
    // "OnBallDeath:Ball(Clone)", and "OnGame" would count both OnGameStart and OnGameOver.
    return static_cast<int>(
        std::count_if(events_.begin(), events_.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}

std::vector<std::string> EventRecorder::Milestones() const {
    std::vector<std::string> out;
    for (const std::string& e : events_)
        if (e != "OnPlayerTravel" && e != "OnSpeedChanges") out.push_back(e);
    return out;
}
