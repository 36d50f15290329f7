#include "track/HintZone.h"

#include "platform/input/Input.h"
#include "platform/loop/AppEvents.h"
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

// While the window is hidden the game stays paused by the visibility pause: a zone that kept
// writing its time scale would set a hidden game running. Once shown, the zone's next frame
// writes what the player's hold asks for again.
void HintZone::Update() {
    if (!isInside || !AppEvents::visible()) return;
    const bool freeze = Input::GetMouseButton(0) == freezeWhileHeld_;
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
