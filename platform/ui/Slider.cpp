/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. A press
 * or drag becomes a fraction of the rectangle's width, then a value that goes through setValue,
 * which updates the visuals before it tells the listeners.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/GameObject.h"
#include "platform/ui/UIRect.h"

void Slider::Reflect(Fields<Slider>& f) {
    f.Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("value", &Slider::value_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("interactable", &Slider::interactable_)
        .Field("fill", &Slider::fill_)
        .Field("handle", &Slider::handle_);
}
BALLCHAIN_COMPONENT(Slider);

float Slider::normalizedValue() const {
    const float range = maxValue_ - minValue_;
    // A reversed range works too: with limits 10 and 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    // Equal limits give 0 instead of dividing by zero.
    return std::abs(range) < 1e-12f ? 0.0f : Math::Clamp01((value_ - minValue_) / range);
}

void Slider::setValue(float v) {
    // NaN would pass through std::clamp unchanged and then never compare equal to itself.
    if (std::isnan(v)) return;
    // std::clamp needs its lower limit first, whichever way round the range was set.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (!changed) return;
    // Calls a copy, so a listener may add or remove listeners without upsetting the loop.
    const auto listeners = onValueChanged;
    for (const auto& listener : listeners) listener(value_);
}

Transform* Slider::handle() const { return handle_ ? &handle_->transform() : nullptr; }

void Slider::setHandle(UIRect* rect) {
    handle_ = rect;
    UpdateVisuals();
}

void Slider::setFill(UIRect* rect) {
    fill_ = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (UIRect* fill = fill_.get()) fill->anchorMax.x = t;
    if (UIRect* h = handle_.get()) h->anchorMin.x = h->anchorMax.x = t;
}

void Slider::SetFromPointer(const glm::vec2& screen) {
    UIRect* rect = gameObject().GetComponent<UIRect>();
    if (!interactable_ || !rect) return;
    const glm::vec3 local = transform().InverseTransformPoint(glm::vec3(screen, 0.0f));
    const float width = rect->rectSize().x;
    if (width <= 0.0f) return;
    const float t = Math::Clamp01((local.x - rect->rectMin().x) / width);
    setValue(minValue_ + (maxValue_ - minValue_) * t);
}

void Slider::OnPointerDown(const PointerEventData& data) { SetFromPointer(data.position); }
void Slider::OnDrag(const PointerEventData& data) { SetFromPointer(data.position); }
