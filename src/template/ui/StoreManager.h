#pragma once
#include "platform/objects/Component.h"

/// Keeps its own object at the world origin with no rotation relative to its parent, every
/// frame, whatever moved it in between; the scale stays.
class StoreManager final : public Component {
protected:
    void Update() override;
};
