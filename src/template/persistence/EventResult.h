#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"

class MeshRenderer;

namespace SO {
class GameEventsSO;

/// Follows `OnMorvUp` while enabled: each raise gives the object's own material the next colour
/// of `rnd`, starting with the first and repeating in order.
class EventResult final : public Component {
public:
    static void Reflect(Fields<EventResult>& f);

    std::vector<Color> rnd;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ChangeColor();

    Ref<GameEventsSO> OnMorvUp;
    Ref<MeshRenderer> mr;
    int currentIndex = 0;  // the next colour's index (colour changes so far, modulo the list)
};

}  // namespace SO
