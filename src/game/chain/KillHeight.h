#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"

/// The level's floor of last resort: a ball below `_height` (world y) pops as an ordinary
/// death at its next underground check. Without it a ball that leaves the track or the end
/// zone away from every hole would fall for ever, and its level would never end.
class KillHeight final : public Component {
public:
    static void Reflect(Fields<KillHeight>& f);

    /// The level's kill height, or none.
    static inline Ref<KillHeight> instance;

    /// Whether `y` is below the published kill height (false without one).
    static bool Below(float y);

    float height() const { return _height; }

protected:
    void Awake() override;
    void ValidateLoaded() const override;

private:
    float _height = -50.0f;
};
