#pragma once
#include "platform/objects/Component.h"

/// Example mover: follows horizontal dragging between x = -3 and 3 (through the input manager).
class PlayerMovementHoldExample final : public Component {
protected:
    void Update() override;
};
