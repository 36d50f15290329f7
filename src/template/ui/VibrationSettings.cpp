/*
 * Flips the vibration setting on a button press and repaints the label and mark to match.
 * HapticManager holds the state; Show reads it back, so nothing is cached here.
 */
#include "ui/VibrationSettings.h"

#include "platform/haptics/Vibration.h"
#include "ui/HapticManager.h"

BALLCHAIN_COMPONENT(VibrationSettings);

void VibrationSettings::Reflect(Fields<VibrationSettings>& f) {
    f.Field("_button", &VibrationSettings::_button)
        .Field("_label", &VibrationSettings::_label)
        .Field("_offMark", &VibrationSettings::_offMark)
        .Field("_onColor", &VibrationSettings::_onColor)
        .Field("_offColor", &VibrationSettings::_offColor)
        .Field("_confirmSeconds", &VibrationSettings::_confirmSeconds);
}

void VibrationSettings::ValidateLoaded() const {
    if (!_button) throw FieldError("_button", "must name the vibration button");
    if (!_label) throw FieldError("_label", "must name the vibration button's label");
}

void VibrationSettings::Start() {
    // The listener captures `this`, so its id is kept for OnDestroy to remove it.
    _listener = _button->onClick.AddListener([this] { ToggleVibration(); });
    Show();
}

void VibrationSettings::OnDestroy() {
    // The button may be destroyed before this component.
    if (Button* b = _button.get()) b->onClick.RemoveListener(_listener);
}

void VibrationSettings::ToggleVibration() {
    const bool on = !HapticManager::VibrationOn();
    HapticManager::SetVibrationOn(on);
    // Comes after the setting is switched on; turning vibration off gives no buzz.
    if (on) Vibration::Vibrate(_confirmSeconds);
    Show();
}

void VibrationSettings::Show() {
    const bool on = HapticManager::VibrationOn();
    _label->setColor(on ? _onColor : _offColor);
    if (GameObject* mark = _offMark.get()) mark->SetActive(!on);
}
