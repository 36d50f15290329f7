#pragma once
#include "platform/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/Button.h"

/// The vibration button of the settings menu (the heart): a press turns the game's vibrations
/// off or on, and the choice is kept between runs (HapticManager). The heart shows the state:
/// in `_onColor` while vibrations are on, in `_offColor` with `_offMark` shown while off.
/// Turning them on gives one short buzz, so the player feels what was chosen.
class VibrationSettings final : public Component {
public:
    static void Reflect(Fields<VibrationSettings>& f);
    void ValidateLoaded() const override;

    /// What a press on the heart does.
    void ToggleVibration();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Show();

    Ref<Button> _button;
    Ref<TextLabel> _label;
    Ref<GameObject> _offMark;  // optional
    Color _onColor{1.0f, 0.35f, 0.37f, 1.0f};
    Color _offColor{0.72f, 0.71f, 0.8f, 1.0f};
    float _confirmSeconds = 0.08f;
    int _listener = 0;
};
