#pragma once
#include "platform/objects/Component.h"

namespace SO::ObjectPoolButBetter {

/// On a trigger collider: deactivates every object whose collider enters it, so a pooled item
/// returns to its pool.
class ShapeShredder final : public Component {
protected:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace SO::ObjectPoolButBetter
