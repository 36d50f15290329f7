#pragma once
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"
#include "platform/ui/PointerEvents.h"

namespace SO {
class GameEventsSO;

/// On an object with a collider: a pointer press on the collider raises `OnMorvUp` and shrinks
/// the object to 0.9 of its local scale.
class ClickMe final : public Component, public PointerDownHandler {
public:
    static void Reflect(Fields<ClickMe>& f);

    void OnPointerDown(const PointerEventData& data) override;

protected:
    void Update() override;

private:
    Ref<GameEventsSO> OnMorvUp;
};

}  // namespace SO
