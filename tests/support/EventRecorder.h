#pragma once
#include <string>
#include <vector>

class GameObject;

/// Records every raise of the event bus while it lives, as "OnWin", "OnBallDeath:Ball(Clone)",
/// "OnBallAugment:3", "OnPlayerTravel" (per-frame events without payload, to keep lists short).
class EventRecorder {
public:
    EventRecorder();
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    const std::vector<std::string>& All() const { return events_; }
    /// How many recorded events start with `prefix`.
    int Count(const std::string& prefix) const;
    /// The recorded events without the per-frame ones (OnPlayerTravel, OnSpeedChanges).
    std::vector<std::string> Milestones() const;
    void Clear() { events_.clear(); }

    float lastTravel = -1.0f;
    float lastNormalizedSpeed = -1.0f;
    float lastNormalizedInput = -1.0f;

private:
    void SceneStart() { events_.push_back("OnSceneStart"); }
    void GameStart() { events_.push_back("OnGameStart"); }
    void Win() { events_.push_back("OnWin"); }
    void Lose() { events_.push_back("OnLose"); }
    void SceneEnd() { events_.push_back("OnSceneEnd"); }
    void SpeedChanges(float speed, float input);
    void BallDeath(GameObject& go);
    void GameOver() { events_.push_back("OnGameOver"); }
    void EndGameDeath(GameObject& go);
    void PlayerTravel(float v);
    void BallAugment(int v) { events_.push_back("OnBallAugment:" + std::to_string(v)); }

    void Connect(bool add);
    std::vector<std::string> events_;
};
