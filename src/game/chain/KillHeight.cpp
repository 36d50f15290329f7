/*
 * Publishes the level's kill height in Awake for the balls' repeated checks.
 */
#include "chain/KillHeight.h"

#include <cmath>

BALLCHAIN_COMPONENT(KillHeight);

void KillHeight::Reflect(Fields<KillHeight>& f) { f.Field("_height", &KillHeight::_height); }

void KillHeight::ValidateLoaded() const {
    // With a NaN height, Below would be false for every y.
    if (!std::isfinite(_height)) throw FieldError("_height", "must be a finite world height");
}

void KillHeight::Awake() { instance = this; }

bool KillHeight::Below(float y) {
    const KillHeight* floor = instance.get();
    return floor && y < floor->_height;
}
