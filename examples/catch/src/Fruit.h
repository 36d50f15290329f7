#pragma once
#include "platform/objects/Component.h"

/// A falling fruit: a miss once it is below the ground, or the basket's once caught.
class Fruit final : public Component {
public:
    /// Whether the fruit has been caught or missed already (each counts once).
    bool taken = false;

protected:
    void Update() override;
};
