/*
 * Looks up the rigid body once, then steers it from the joystick every frame.
 */
#include "input/PlayerMovementJoystickExample.h"

#include "platform/objects/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenes/Reflection.h"
#include "util/MorvUtility.h"

BALLCHAIN_COMPONENT(PlayerMovementJoystickExample);

void PlayerMovementJoystickExample::Start() { rb = GetComponent<Rigidbody>(); }

void PlayerMovementJoystickExample::Update() {
    const glm::vec2 v = MorvUtility::MorvJoystickInput(transform(), true);
    // The vertical part is overwritten with zero each frame, so no falling speed builds up.
    rb->setVelocity(glm::vec3(v.x, 0.0f, v.y));
}
