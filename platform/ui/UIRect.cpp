/*
 * Turns anchors, pivot and size into a rectangle and a local position, and takes a position
 * changed by other code back into anchoredPosition before placing the object again.
 */
#include "platform/ui/UIRect.h"

#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"

void UIRect::Reflect(Fields<UIRect>& f) {
    f.Field("anchorMin", &UIRect::anchorMin)
        .Field("anchorMax", &UIRect::anchorMax)
        .Field("pivot", &UIRect::pivot)
        .Field("anchoredPosition", &UIRect::anchoredPosition)
        .Field("sizeDelta", &UIRect::sizeDelta);
}
BALLCHAIN_COMPONENT(UIRect);

bool UIRect::Contains(const glm::vec2& local) const {
    const glm::vec2 d = local - rectMin_;
    return d.x >= 0 && d.y >= 0 && d.x <= rectSize_.x && d.y <= rectSize_.y;
}

void UIRect::Layout(const glm::vec2& parentMin, const glm::vec2& parentSize) {
    Transform& t = transform();
    const glm::vec3 local = t.localPosition();
    // Someone moved the object since the last layout (a tween, a script): that move is kept.
    if (laidOut_ && local != written_) anchoredPosition = glm::vec2(local) - anchorOffset_;

    const glm::vec2 boxMin = parentMin + parentSize * anchorMin;
    const glm::vec2 boxSize = parentSize * (anchorMax - anchorMin);
    // With an anchor box 400 wide, a sizeDelta of 20 gives 420, while -500 stops at 0 instead of
    // giving a negative size.
    rectSize_ = glm::max(boxSize + sizeDelta, glm::vec2(0.0f));
    rectMin_ = -pivot * rectSize_;
    anchorOffset_ = boxMin + boxSize * pivot;

    // Remembered so that the next layout can tell its own write from a move made elsewhere; z is
    // passed through untouched.
    written_ = glm::vec3(anchorOffset_ + anchoredPosition, local.z);
    if (written_ != local) t.setLocalPosition(written_);
    laidOut_ = true;
}
