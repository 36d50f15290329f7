#include "ui/PauseMenu.h"

#include "platform/input/Input.h"
#include "platform/loop/Pause.h"
#include "platform/objects/Transform.h"

BALLCHAIN_COMPONENT(PauseMenu);

void PauseMenu::Reflect(Fields<PauseMenu>& f) {
    f.Field("_menu", &PauseMenu::_menu)
        .Field("_settingsButton", &PauseMenu::_settingsButton)
        .Field("_resumeArea", &PauseMenu::_resumeArea);
}

void PauseMenu::ValidateLoaded() const {
    if (!_menu) throw FieldError("_menu", "must name the settings menu");
    if (!_settingsButton) throw FieldError("_settingsButton", "must name the gear button");
}

void PauseMenu::Start() {
    _gearListener = _settingsButton->onClick.AddListener([this] { Toggle(); });
    if (Button* veil = _resumeArea.get()) _resumeListener = veil->onClick.AddListener([this] { Close(); });
    // A level starts running, with the menu closed, whatever the scene file left on.
    if (isOpen()) Close();
}

// Frame calls run while the game is paused, so Escape can close the menu that paused it.
void PauseMenu::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) Toggle();
    if (isOpen()) CenterVeil();
}

// The veil hangs below the menu in the tree (so that it dims what is drawn before the menu and
// not the menu itself) but its words belong in the middle of the screen, whatever its shape: it
// is put there in every frame it shows, as the window may change size meanwhile.
void PauseMenu::CenterVeil() {
    if (Button* veil = _resumeArea.get())
        veil->transform().setPosition(
            glm::vec3(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0.0f));
}

bool PauseMenu::isOpen() const { return _menu->activeSelf(); }

void PauseMenu::Open() {
    _menu->SetActive(true);
    CenterVeil();
    Pause::Set(PauseReason::Menu, true);
}

void PauseMenu::Close() {
    _menu->SetActive(false);
    Pause::Set(PauseReason::Menu, false);
}

void PauseMenu::Toggle() {
    if (isOpen())
        Close();
    else
        Open();
}

// A menu that goes away open (the restart button, a scene change, the canvas switched off)
// must not leave the next scene paused.
void PauseMenu::OnDisable() {
    Pause::Set(PauseReason::Menu, false);
    if (GameObject* menu = _menu.get()) menu->SetActive(false);
}

void PauseMenu::OnDestroy() {
    if (Button* b = _settingsButton.get()) b->onClick.RemoveListener(_gearListener);
    if (Button* b = _resumeArea.get()) b->onClick.RemoveListener(_resumeListener);
}
