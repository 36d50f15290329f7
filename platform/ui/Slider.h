#pragma once
#include <functional>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"
#include "platform/ui/PointerEvents.h"

class UIRect;
class Transform;

/// A horizontal slider: a value between minValue and maxValue shown by a fill that grows from
/// the left and a handle that sits at the value. Pressing or dragging on it sets the value
/// from the pointer. The handle is an object of its own, free to rotate or scale.
class Slider final : public Component, public PointerDownHandler, public DragHandler {
public:
    static void Reflect(Fields<Slider>& f);

    float value() const { return value_; }
    /// Sets the value, clamped to the range (rounded with wholeNumbers), moves the fill and the
    /// handle, and calls the change listeners when it changed.
    void setValue(float v);
    /// 0..1 position of the value in the range.
    float normalizedValue() const;
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }

    /// The handle's transform (null when there is none).
    Transform* handle() const;
    /// The rectangles moved with the value (either may be null).
    void setHandle(UIRect* rect);
    void setFill(UIRect* rect);
    std::vector<std::function<void(float)>> onValueChanged;

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

protected:
    void Start() override { UpdateVisuals(); }

private:
    void SetFromPointer(const glm::vec2& screen);
    void UpdateVisuals();
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    bool interactable_ = true;
    Ref<UIRect> fill_;
    Ref<UIRect> handle_;
};
