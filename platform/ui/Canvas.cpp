/*
 * Fits canvases to the screen and hands rectangles down their object trees. Layout places the
 * canvas itself, then LayoutChildren goes from parent to child, since each child's rectangle is
 * worked out from its parent's. Enabling a canvas lays it out at once, and LayoutAll repeats that
 * for the enabled ones.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/ui/UIRect.h"

void Canvas::Reflect(Fields<Canvas>& f) {
    f.Field("referenceResolution", &Canvas::referenceResolution_)
        .Field("screenMatchMode", &Canvas::screenMatchMode_)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_)
        .Field("sortingOrder", &Canvas::sortingOrder_);
}
BALLCHAIN_COMPONENT(Canvas);

float Canvas::scaleFactor() const {
    // Sizes below 1 count as 1, which keeps the divisions and logarithms below finite.
    const float w = std::max(1.0f, static_cast<float>(Screen::width()));
    const float h = std::max(1.0f, static_cast<float>(Screen::height()));
    const float rw = std::max(1.0f, referenceResolution_.x), rh = std::max(1.0f, referenceResolution_.y);
    if (screenMatchMode_ == ScreenMatchMode::Expand) return std::min(w / rw, h / rh);
    if (screenMatchMode_ == ScreenMatchMode::Shrink) return std::max(w / rw, h / rh);
    // Blended in log space, so matching halfway treats shrinking and growing alike.
    const float match = Math::Clamp01(matchWidthOrHeight_);
    // With ratios 2 (width) and 0.5 (height) and a match of 0.5 this gives 1, where a plain
    // average would give 1.25.
    return std::exp((1.0f - match) * std::log(w / rw) + match * std::log(h / rh));
}

glm::vec2 Canvas::size() const {
    return glm::vec2(std::max(1, Screen::width()), std::max(1, Screen::height())) / scaleFactor();
}

namespace {
void LayoutChildren(Transform& parent, glm::vec2 parentMin, glm::vec2 parentSize) {
    for (Transform* child : parent.children()) {
        // An inactive object ends the walk here, so its whole subtree keeps its old rectangles.
        if (!child->gameObject().activeSelf()) continue;
        // Rectangles are passed in the parent's local space. For a plain child at (30, 0), a
        // minimum of (-100, -50) becomes (-130, -50), the same corner seen from the child.
        if (UIRect* rect = child->gameObject().GetComponent<UIRect>()) {
            rect->Layout(parentMin, parentSize);
            LayoutChildren(*child, rect->rectMin(), rect->rectSize());
        } else {
            // A plain object spans its parent's rectangle wherever it is placed.
            LayoutChildren(*child, parentMin - glm::vec2(child->localPosition()), parentSize);
        }
    }
}
}  // namespace

void Canvas::Layout() {
    Transform& t = transform();
    const float s = scaleFactor();
    const glm::vec2 screen(std::max(1, Screen::width()), std::max(1, Screen::height()));
    t.setPosition(glm::vec3(screen * 0.5f, 0.0f));
    t.setLocalScale(glm::vec3(s));
    const glm::vec2 canvasSize = screen / s;
    LayoutChildren(t, -canvasSize * 0.5f, canvasSize);
}

void Canvas::LayoutAll() {
    for (Canvas* c : All()) c->Layout();
}

void Canvas::OnEnable() {
    LiveList<Canvas>::Add(this);
    Layout();
}

void Canvas::Update() {
    if (frameHook_) frameHook_();
}
