#pragma once
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"
#include "platform/ui/ClickEvent.h"
#include "platform/ui/PointerEvents.h"

/// An interface button: pressed while a press that began on it lasts (its object's graphic is
/// tinted `pressedColor` then), clicked when that press ends on it.
class Button final : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    static void Reflect(Fields<Button>& f);

    ClickEvent onClick;

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    bool isPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnDisable() override;

private:
    void ApplyTint();
    bool interactable_ = true;
    Color pressedColor_{0.8f, 0.8f, 0.8f, 1.0f};
    Color disabledColor_{0.7f, 0.7f, 0.7f, 0.6f};
    bool pressed_ = false;
};
