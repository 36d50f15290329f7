#pragma once
#include "platform/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/Button.h"

/// The settings menu's sound button mutes and unmutes the game (the choice is kept between
/// runs; the gear that opens the menu is PauseMenu's). The button shows the state: its note in
/// `_onColor` while sound plays, in `_offColor` with `_mutedMark` shown while muted.
class SoundSettings final : public Component {
public:
    static void Reflect(Fields<SoundSettings>& f);
    void ValidateLoaded() const override;

    /// What a press on the sound button does.
    void ToggleMute();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Show();

    Ref<Button> _soundButton;
    Ref<TextLabel> _soundLabel;
    Ref<GameObject> _mutedMark;  // optional
    Color _onColor = Color::White();
    Color _offColor{0.6f, 0.6f, 0.6f, 1.0f};
    int _soundListener = 0;
};
