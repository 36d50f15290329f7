/*
 * Connects a button to the game's mute state. A press flips the state held by SoundCues and then
 * repaints from it, so this component keeps no flag of its own that could drift.
 */
#include "sound/SoundSettings.h"

#include "sound/SoundCues.h"

BALLCHAIN_COMPONENT(SoundSettings);

void SoundSettings::Reflect(Fields<SoundSettings>& f) {
    f.Field("_soundButton", &SoundSettings::_soundButton)
        .Field("_soundLabel", &SoundSettings::_soundLabel)
        .Field("_mutedMark", &SoundSettings::_mutedMark)
        .Field("_onColor", &SoundSettings::_onColor)
        .Field("_offColor", &SoundSettings::_offColor);
}

void SoundSettings::ValidateLoaded() const {
    if (!_soundButton) throw FieldError("_soundButton", "must name the sound button");
    if (!_soundLabel) throw FieldError("_soundLabel", "must name the sound button's label");
}

void SoundSettings::Start() {
    // The callback captures `this`, so its id is kept for OnDestroy to remove it before the
    // component goes.
    _soundListener = _soundButton->onClick.AddListener([this] { ToggleMute(); });
    Show();
}

void SoundSettings::OnDestroy() {
    // At teardown the button may already be gone, and its listeners with it.
    if (Button* b = _soundButton.get()) b->onClick.RemoveListener(_soundListener);
}

void SoundSettings::ToggleMute() {
    SoundCues::SetMuted(!SoundCues::muted());
    Show();
}

void SoundSettings::Show() {
    const bool muted = SoundCues::muted();
    _soundLabel->setColor(muted ? _offColor : _onColor);
    if (GameObject* mark = _mutedMark.get()) mark->SetActive(muted);
}
