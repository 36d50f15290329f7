#pragma once
#include "platform/Math.h"

class Camera;
class UIRect;

/// Conversions between screen points and interface rectangles.
class RectUtility {
public:
    RectUtility() = delete;

    /// The world point where the ray through `screenPoint` (pixels from the bottom-left) meets
    /// the plane of `rect` (through its world position, facing along its forward). Without a
    /// camera the ray runs straight into the screen, which suits screen-space interfaces, whose
    /// world positions are screen pixels. Returns false with `worldPoint` set to zero when the
    /// ray runs parallel to the plane or the plane lies behind the camera.
    static bool ScreenPointToWorldPointInRectangle(const UIRect& rect, const glm::vec2& screenPoint,
                                                   const Camera* camera, glm::vec3& worldPoint);
};
