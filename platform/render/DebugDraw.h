#pragma once
#include <vector>

#include "platform/Math.h"

/// Development drawing: lines and wire spheres shown only when the app runs with --debug-draw.
/// While it is off every call returns at once and nothing is stored.
class DebugDraw {
public:
    struct Line {
        glm::vec3 from, to;
        Color color;
        double until;  // game time after which it is dropped; drawn at least once
    };
    struct Sphere {
        glm::vec3 centre;
        float radius;
        Color color;
        double until;
    };

    static bool enabled() { return enabled_; }
    static void setEnabled(bool on);

    /// A line from `from` to `to`, kept for `seconds` of game time (0 = this frame only).
    static void DrawLine(const glm::vec3& from, const glm::vec3& to, const Color& color, float seconds = 0.0f);
    /// A wire sphere, kept like DrawLine.
    static void DrawSphere(const glm::vec3& centre, float radius, const Color& color, float seconds = 0.0f);

    /// What to draw this frame.
    static const std::vector<Line>& lines() { return lines_; }
    static const std::vector<Sphere>& spheres() { return spheres_; }
    /// Drops what has been shown and is due (the renderer calls it after drawing a frame).
    static void EndFrame();
    static void Clear();

private:
    static void DropStale();
    static inline bool enabled_ = false;
    static inline std::vector<Line> lines_;
    static inline std::vector<Sphere> spheres_;
    static inline long frame_ = -1;  // frame of the last drop
};
