/*
 * Calls PopDeath on the Balls component of whatever enters the trigger, ignoring colliders without
 * one.
 */
#include "track/StandardObstacle.h"

#include "chain/Balls.h"
#include "platform/physics/Collider.h"

BALLCHAIN_COMPONENT(StandardObstacle);

void StandardObstacle::Reflect(Fields<StandardObstacle>&) {}

void StandardObstacle::OnTriggerEnter(Collider& other) {
    if (Balls* ball = other.GetComponent<Balls>()) ball->PopDeath();
}
