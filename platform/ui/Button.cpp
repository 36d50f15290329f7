/*
 * Keeps a pressed flag from pointer notices and calls the click listeners. Whatever changes the
 * flag or `interactable_` calls ApplyTint afterwards, which works out the graphic's tint afresh
 * from both.
 */
#include "platform/ui/Button.h"

#include "platform/objects/GameObject.h"
#include "platform/ui/Graphic.h"

void Button::Reflect(Fields<Button>& f) {
    f.Field("interactable", &Button::interactable_)
        .Field("pressedColor", &Button::pressedColor_)
        .Field("disabledColor", &Button::disabledColor_);
}
BALLCHAIN_COMPONENT(Button);

void Button::setInteractable(bool on) {
    interactable_ = on;
    // Drops a press in progress, so a button made interactable again before the release does not
    // look pressed.
    if (!on) pressed_ = false;
    ApplyTint();
}

void Button::ApplyTint() {
    Graphic* graphic = gameObject().GetComponent<Graphic>();
    if (!graphic) return;
    graphic->setTint(!interactable_ ? disabledColor_ : pressed_ ? pressedColor_ : Color::White());
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!interactable_) return;
    pressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable_ && isActiveAndEnabled()) onClick.Invoke();
}

void Button::OnDisable() {
    pressed_ = false;
    ApplyTint();
}
