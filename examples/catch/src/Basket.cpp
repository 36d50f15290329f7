/*
 * Moves the catcher by horizontal drag, within `reach` of the middle, and reports each fruit that
 * touches it to the orchard as one catch.
 */
#include "Basket.h"

#include "Fruit.h"
#include "Orchard.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/SceneObjects.h"
#include "util/MorvUtility.h"

BALLCHAIN_COMPONENT(Basket);

void Basket::Reflect(Fields<Basket>& f) { f.Field("reach", &Basket::reach).Field("speed", &Basket::speed); }

void Basket::Update() {
    transform().setPosition(MorvUtility::HoldToMoveHorizontalInput(transform(), -reach, reach, speed));
}

void Basket::OnTriggerEnter(Collider& other) {
    Fruit* fruit = other.GetComponent<Fruit>();
    if (!fruit || fruit->taken) return;
    // Marked before Destroy, so a repeated trigger or the fruit's own Update finds it already
    // counted.
    fruit->taken = true;
    if (Orchard* orchard = Orchard::Instance()) orchard->Caught();
    Destroy(other.gameObject());
}
