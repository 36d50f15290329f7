/*
 * Tracks whether the level was won through the event bus: Awake subscribes, a win or a loss sets
 * or clears the flag, and OnDisable unsubscribes.
 */
#include "flow/GameManager.h"

#include "flow/EventManager.h"
#include "platform/loop/Application.h"

BALLCHAIN_COMPONENT(GameManager);

void GameManager::Reflect(Fields<GameManager>& f) {
    f.Field("hasTutorial", &GameManager::hasTutorial).Field("didWin", &GameManager::didWin);
}

void GameManager::Awake() {
    Application::setTargetFrameRate(999);
    if (!instance) instance = this;
    EventSetter(true);
}

// The flag is a reflected field, so a value it held before the start is overwritten here.
void GameManager::Start() { didWin = false; }

void GameManager::OnDisable() { EventSetter(false); }

void GameManager::EventSetter(bool enable) {
    if (enable) {
        EventManager::OnWin.Add<&GameManager::WinGameManager>(this);
        EventManager::OnLose.Add<&GameManager::LoseGameManager>(this);
    } else {
        // The lists outlive the scene, so each handler added above needs its matching removal.
        EventManager::OnWin.Remove<&GameManager::WinGameManager>(this);
        EventManager::OnLose.Remove<&GameManager::LoseGameManager>(this);
    }
}
