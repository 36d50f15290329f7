#pragma once
#include "platform/Math.h"

class GameObject;

/// What an interface pointer notice carries. Positions are screen pixels from the bottom-left.
struct PointerEventData {
    glm::vec2 position{0.0f};       // where the pointer is now
    glm::vec2 delta{0.0f};          // movement since the previous notice of this press
    glm::vec2 pressPosition{0.0f};  // where the press began
    GameObject* pressed = nullptr;  // the object that took the press (valid during the call)
};

// Interfaces a component implements to take pointer notices. The event system hands each
// notice to the nearest object, from the one under the pointer up through its parents, that
// has a component with the matching interface.

/// The pointer went down over this object.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
/// The pointer moved while a press that began on this object lasts.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};
/// The press that began on this object ended (wherever the pointer is now).
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
/// A press began and ended on this object.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};
