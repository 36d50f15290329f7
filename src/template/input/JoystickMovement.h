#pragma once
#include <string>

#include "platform/Math.h"
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"
#include "platform/ui/PointerEvents.h"

class GameObject;

namespace MorvGames::InputSystem {

/// A floating on-screen joystick over its object's interface area: a press moves the ring and the
/// knob to the pointer, dragging moves the knob up to `joystickRadius` from the press point and
/// points `joystickVector` (unit length) from the press point towards the pointer, and the
/// release puts both back where the ring was before the first frame with the vector (0, 0).
class JoystickMovement final : public Component,
                               public PointerDownHandler,
                               public DragHandler,
                               public PointerUpHandler {
public:
    static void Reflect(Fields<JoystickMovement>& f);

    /// The published joystick: the first one created while none is alive.
    static inline Ref<JoystickMovement> Instance;

    /// Unit vector from the press point towards the pointer, (0, 0) when idle.
    glm::vec2 joystickVector{0.0f};
    /// Whether the vector is not (0, 0).
    bool IsMoving() const { return std::abs(joystickVector.x) + std::abs(joystickVector.y) != 0.0f; }
    float radius() const { return joystickRadius; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

protected:
    void Awake() override;
    void Start() override;

private:
    Ref<GameObject> innerJoystick;
    Ref<GameObject> outerJoystick;
    std::string description;
    glm::vec2 joystickTouchPos{0.0f};
    glm::vec2 joystickOriginalPos{0.0f};
    float joystickRadius = 0.0f;
};

}  // namespace MorvGames::InputSystem
