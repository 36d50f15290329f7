/*
 * Each frame, passes the current transform to the hold input and takes the returned vector as its
 * position.
 */
#include "input/PlayerMovementHoldExample.h"

#include "platform/objects/Transform.h"
#include "platform/scenes/Reflection.h"
#include "util/MorvUtility.h"

BALLCHAIN_COMPONENT(PlayerMovementHoldExample);

void PlayerMovementHoldExample::Update() {
    transform().setPosition(MorvUtility::HoldToMoveHorizontalInput(transform(), -3.0f, 3.0f, 30.0f));
}
