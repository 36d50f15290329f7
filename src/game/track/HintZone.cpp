#include "track/HintZone.h"

#include "platform/input/HoldInput.h"
#include "platform/loop/Time.h"
#include "platform/physics/Collider.h"
#include "track/TutorialTrigger.h"

BALLCHAIN_COMPONENT(HoldToSpeed);
BALLCHAIN_COMPONENT(ReleaseToStop);

void HintZone::ValidateLoaded() const {
    if (!_objectToShow) throw FieldError("_objectToShow", "must name the hint the zone shows");
}

void HintZone::OnTriggerEnter(Collider& other) {
    if (other.GetComponent<TutorialTrigger>()) isInside = true;
}

void HintZone::OnTriggerExit(Collider& other) {
    if (other.GetComponent<TutorialTrigger>()) isInside = false;
}

// The zone asks what a hold is where the chain asks it, so a press on a button (the settings
// gear, say) passes no hold-to-go zone that the chain would not speed up for. Its writes to the
// time scale leave the pause alone: a hidden window or an open menu keeps the game standing
// whatever the zone wants, and the zone's freeze holds on once they are gone.
void HintZone::Update() {
    if (!isInside) return;
    const bool freeze = HoldInput::IsHeld() == freezeWhileHeld_;
    Time::setTimeScale(freeze ? 0.0f : 1.0f);
    _objectToShow->SetActive(freeze);
    holdsFreeze_ = freeze;
}

// A zone that goes away while it holds the game frozen (a restart pressed during the freeze,
// say) would leave the time scale at 0 for whatever comes next; it gives time back.
void HintZone::OnDisable() {
    if (holdsFreeze_ && Time::timeScale() == 0.0f) Time::setTimeScale(1.0f);
    holdsFreeze_ = false;
}
