#pragma once
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"
#include "track/IInteractable.h"

/// A fixed obstacle: every ball that enters its trigger pops, as often as balls come.
class StandardObstacle final : public Component, public IInteractable {
public:
    static void Reflect(Fields<StandardObstacle>& f);

protected:
    void OnTriggerEnter(Collider& other) override;
};
