#pragma once
#include "platform/Math.h"

class GameObject;

/// Delivers the primary pointer to the interface once per frame, after input is sampled:
/// a press goes to the topmost raycast-target graphic under the pointer (later in tree order is
/// on top; higher canvas sortingOrder is on top), drags and the release go to whatever took the
/// press, and a click follows when the release is over the same object. Runs from the first
/// canvas updated in a frame; headless runs with scripted input get the same notices.
class EventSystem {
public:
    /// Handles this frame's pointer input (once per frame; later calls in the frame do nothing).
    static void Process();
    /// The topmost raycast-target graphic's object under a screen point, or null.
    static GameObject* Raycast(const glm::vec2& screen);
    /// Whether the primary pointer is over an interface graphic.
    static bool IsPointerOverGameObject();
    /// Forgets a press in progress (engine reset, scene change).
    static void Reset();
};
