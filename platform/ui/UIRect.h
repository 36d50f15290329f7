#pragma once
#include "platform/Math.h"
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"

/// The rectangle of an interface object, placed against its parent's rectangle by anchors.
///
/// Anchors (0..1 fractions of the parent's rectangle) mark a reference box; the rectangle is
/// that box grown by `sizeDelta`, and its pivot sits `anchoredPosition` away from the box's
/// point at the pivot fraction. The canvas lays rectangles out by writing the object's local
/// position, so world positions of interface objects are screen pixels; moving an object
/// through its transform (a tween) moves its anchored position with it.
class UIRect final : public Component {
public:
    static void Reflect(Fields<UIRect>& f);

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    /// The laid-out rectangle in this object's local units, relative to its pivot (min, size).
    glm::vec2 rectMin() const { return rectMin_; }
    glm::vec2 rectSize() const { return rectSize_; }
    /// Whether a local point (this object's local units) lies inside the rectangle.
    bool Contains(const glm::vec2& local) const;

    /// Places this rectangle inside a parent rectangle (the parent's local units, relative to
    /// its pivot): keeps a position set from outside since the last layout, then writes the
    /// local position for the current anchors.
    void Layout(const glm::vec2& parentMin, const glm::vec2& parentSize);

private:
    glm::vec2 rectMin_{-50.0f, -50.0f};
    glm::vec2 rectSize_{100.0f, 100.0f};
    glm::vec2 anchorOffset_{0.0f};
    glm::vec3 written_{0.0f};
    bool laidOut_ = false;
};
