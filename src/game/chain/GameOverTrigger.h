#pragma once
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"

/// The end of a plain track: raises the game-over event the first time the chain controller's
/// collider enters this object's trigger. Levels with an end zone use the end zone's own triggers.
class GameOverTrigger final : public Component {
public:
    static void Reflect(Fields<GameOverTrigger>& f);

protected:
    void OnTriggerEnter(Collider& other) override;

private:
    bool _raised = false;
};
