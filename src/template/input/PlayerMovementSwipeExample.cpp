#include "input/PlayerMovementSwipeExample.h"

#include "platform/loop/Time.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/Reflection.h"
#include "util/MorvUtility.h"

BALLCHAIN_COMPONENT(PlayerMovementSwipeExample);

void PlayerMovementSwipeExample::Update() {
    MorvUtility::SwipeToMoveInput(transform(), 3.0f, 0.2f, 2, 2);
    // Along its own axes: the offset is its forward scaled, taken in local space.
    transform().Translate(transform().TransformDirection(transform().forward() * 2.0f * Time::deltaTime()));
}
