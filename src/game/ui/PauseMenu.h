#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"
#include "platform/ui/Button.h"

/// The settings tab's gear and its menu, which pauses the game while it is open: the gear opens
/// the menu and closes it again, and so do Escape and the browser's Back; a tap on the veil
/// around the open menu closes it. Closed, the game runs on where it stood (a hint zone that
/// held the game frozen still holds it).
class PauseMenu final : public Component {
public:
    static void Reflect(Fields<PauseMenu>& f);
    void ValidateLoaded() const override;

    bool isOpen() const;
    void Open();
    void Close();
    /// What a press on the gear, or Escape, does.
    void Toggle();

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CenterVeil();

    Ref<GameObject> _menu;
    Ref<Button> _settingsButton;
    Ref<Button> _resumeArea;  // optional: the veil around the open menu
    int _gearListener = 0, _resumeListener = 0;
};
