#pragma once
#include "platform/Math.h"

class UIRect;

namespace MorvGames::Utils {

/// Interface helpers of the template.
class Helpers {
public:
    Helpers() = delete;

    /// The world point (x, y) under an interface element as the main camera sees it: the
    /// element's screen position turned into a point on the element's plane. (0, 0) when there
    /// is no such point.
    static glm::vec2 GetWorldPositionOfCanvasElement(const UIRect& element);
};

}  // namespace MorvGames::Utils
