#pragma once
#include "flow/CallbackList.h"

class GameObject;
class Transform;

/// The static event bus through which the game's components talk. The eleven lists live for
/// the whole run and survive scene loads; components add their handlers when created or
/// enabled and remove them when disabled.
///
///     EventManager::OnBallDeath.Add<&GameController::BallDeathLogic>(this);
///     EventManager::BallDeath(gameObject());
class EventManager {
public:
    EventManager() = delete;

    static inline CallbackList<> OnSceneStart;
    static inline CallbackList<> OnGameStart;
    static inline CallbackList<> OnWin;
    static inline CallbackList<> OnLose;
    static inline CallbackList<> OnSceneEnd;
    /// normalizedSpeed, normalizedInput
    static inline CallbackList<float, float> OnSpeedChanges;
    /// the dying ball's scene object
    static inline CallbackList<GameObject&> OnBallDeath;
    static inline CallbackList<> OnGameOver;
    /// the ball's scene object
    static inline CallbackList<GameObject&> OnEndGameDeath;
    /// the chain's position on the track, 0..1
    static inline CallbackList<float> OnPlayerTravel;
    /// the number of balls a gate adds
    static inline CallbackList<int> OnBallAugment;

    static void SceneStartEvent();
    static void GameStartEvent();
    static void WinEvent();
    static void LoseEvent();
    static void SceneEndEvent();
    static void SpeedChangesEvent(float normalizedSpeed, float normalizedInput);
    static void BallDeath(GameObject& go);
    static void GameOver();
    static void EndGameBallDeath(GameObject& go);
    static void PlayerTravel(float v);
    static void BallAugment(int v);

    /// Moves `trans` to the world origin and clears its rotation relative to its parent; the
    /// scale stays.
    static void ResetTransform(Transform& trans);
};
