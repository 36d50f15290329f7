/*
 * Reports a fruit at or below y 0 as missed, once, and destroys it; `taken` shuts out one already
 * caught.
 */
#include "Fruit.h"

#include "Orchard.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/Reflection.h"
#include "platform/scenes/SceneObjects.h"

BALLCHAIN_COMPONENT(Fruit);

void Fruit::Update() {
    if (taken || transform().position().y > 0.0f) return;
    taken = true;
    if (Orchard* orchard = Orchard::Instance()) orchard->Missed();
    Destroy(gameObject());
}
