#pragma once
#include "platform/objects/Component.h"

class Rigidbody;

/// Example mover: drives its rigid body at 1 unit per second where the joystick points, relative
/// to the camera's heading, and turns to face that way; still when the joystick is idle.
class PlayerMovementJoystickExample final : public Component {
protected:
    void Start() override;
    void Update() override;

private:
    Ref<Rigidbody> rb;
};
