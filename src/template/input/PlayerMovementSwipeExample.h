#pragma once
#include "platform/objects/Component.h"

/// Example mover: runs ahead at 2 units per second and changes lane (3 units, 0.2 s, two lanes
/// to each side) on each sideways swipe.
class PlayerMovementSwipeExample final : public Component {
protected:
    void Update() override;
};
