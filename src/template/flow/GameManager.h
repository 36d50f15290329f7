#pragma once
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"

/// Keeps the win flag of the current level and asks for the highest frame rate.
class GameManager final : public Component {
public:
    static void Reflect(Fields<GameManager>& f);
    static inline Ref<GameManager> instance;

    bool hasTutorial = false;
    bool didWin = false;

    void WinGameManager() { didWin = true; }
    void LoseGameManager() { didWin = false; }
    void EventSetter(bool enable);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
};
