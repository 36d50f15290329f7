/*
 * Turns pointer events into a direction vector and moves the ring and knob to match. Start records
 * the rest position and the radius, a press sets the origin, each drag is measured from that
 * origin, and the release restores the rest position. Start has to run before the first press:
 * until then the radius is 0, which pins the knob to the press point.
 */
#include "input/JoystickMovement.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/ui/UIRect.h"

namespace MorvGames::InputSystem {
BALLCHAIN_COMPONENT(JoystickMovement);

void JoystickMovement::Reflect(Fields<JoystickMovement>& f) {
    f.Field("innerJoystick", &JoystickMovement::innerJoystick)
        .Required()
        .Field("outerJoystick", &JoystickMovement::outerJoystick)
        .Required()
        .Field("description", &JoystickMovement::description);
}

void JoystickMovement::Awake() {
    if (!Instance) Instance = this;
}

void JoystickMovement::Start() {
    Transform& ring = outerJoystick->transform();
    joystickOriginalPos = glm::vec2(ring.position());
    UIRect* rect = outerJoystick->GetComponent<UIRect>();
    if (!rect) throw MissingReferenceError("the joystick ring " + outerJoystick->describe() + " has no UIRect");
    // Half the ring's height, scaled by the first child's x scale: height 200 at scale 0.5 gives
    // radius 50.
    joystickRadius = rect->rectSize().y * transform().GetChild(0).localScale().x * 0.5f;
}

void JoystickMovement::OnPointerDown(const PointerEventData&) {
    // The engine's reading of the primary pointer, not the notice's position.
    const glm::vec2 pointer(Input::mousePosition());
    // The ring first: the knob may be its child.
    outerJoystick->transform().setPosition(glm::vec3(pointer, 0.0f));
    innerJoystick->transform().setPosition(glm::vec3(pointer, 0.0f));
    joystickTouchPos = pointer;
}

void JoystickMovement::OnDrag(const PointerEventData& data) {
    const glm::vec2 d = data.position - joystickTouchPos;
    const float length = glm::length(d);
    // A drag still at the press point has no direction, and dividing by its length would divide by
    // zero.
    joystickVector = length > 0.00001f ? d / length : glm::vec2(0.0f);
    // Only the knob's travel is capped. With radius 50, a drag of (60, 80) has length 100 and
    // vector (0.6, 0.8), so the knob sits at offset (30, 40).
    const float reach = length < joystickRadius ? length : joystickRadius;
    innerJoystick->transform().setPosition(glm::vec3(joystickTouchPos + joystickVector * reach, 0.0f));
}

void JoystickMovement::OnPointerUp(const PointerEventData&) {
    joystickVector = glm::vec2(0.0f);
    const glm::vec3 rest(joystickOriginalPos, 0.0f);
    outerJoystick->transform().setPosition(rest);
    innerJoystick->transform().setPosition(rest);
}

}  // namespace MorvGames::InputSystem
