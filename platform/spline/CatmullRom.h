#pragma once
#include <vector>

#include "platform/Math.h"

/// A smooth curve through control points (centripetal Catmull-Rom, so it never loops or cusps
/// between close points). Open curves run from the first to the last point; closed curves
/// return from the last point to the first.
class CatmullRom {
public:
    CatmullRom() = default;
    CatmullRom(std::vector<glm::dvec3> points, bool closed);

    /// Number of curve pieces: one between each pair of neighbouring points.
    int segmentCount() const { return segments_; }
    /// Point on piece `segment` at `t` in 0..1 (t = 0 is the piece's first control point).
    glm::dvec3 Position(int segment, double t) const;
    /// Derivative by t on piece `segment`; zero where the curve stands still (repeated points).
    glm::dvec3 Velocity(int segment, double t) const;

private:
    struct Piece {
        glm::dvec3 p0, p1, p2, p3;
        double t0, t1, t2, t3;  // knots, spaced by the square root of the point distances
    };
    std::vector<Piece> pieces_;
    int segments_ = 0;
};
