/*
 * Precomputes one piece per stretch between neighbouring control points, then evaluates position
 * and derivative on demand. The constructor gives each piece four points and their knots; Position
 * and Velocity map t from 0..1 to the middle knot interval and share Evaluate. Both index pieces_
 * unchecked, so segment must lie in 0..segmentCount() - 1, and a curve from fewer than two points
 * has no valid segment.
 */
#include "platform/spline/CatmullRom.h"

#include <cmath>

namespace {
// Knot step of the centripetal form; a tiny floor keeps repeated points from dividing by zero.
double KnotStep(const glm::dvec3& a, const glm::dvec3& b) { return std::max(std::sqrt(glm::length(b - a)), 1e-6); }

// Barry-Goldman pyramid: the curve's value and derivative at knot time `t` of one piece.
void Evaluate(const glm::dvec3 p[4], const double k[4], double t, glm::dvec3* position, glm::dvec3* velocity) {
    // The weights give exactly a at ka and b at kb; x may lie outside that interval, which
    // extrapolates, as happens for a1 and a3.
    auto lerp = [](const glm::dvec3& a, const glm::dvec3& b, double ka, double kb, double x) {
        return (a * (kb - x) + b * (x - ka)) / (kb - ka);
    };
    auto dlerp = [](const glm::dvec3& a, const glm::dvec3& b, double ka, double kb) { return (b - a) / (kb - ka); };
    const glm::dvec3 a1 = lerp(p[0], p[1], k[0], k[1], t), a2 = lerp(p[1], p[2], k[1], k[2], t),
                     a3 = lerp(p[2], p[3], k[2], k[3], t);
    const glm::dvec3 da1 = dlerp(p[0], p[1], k[0], k[1]), da2 = dlerp(p[1], p[2], k[1], k[2]),
                     da3 = dlerp(p[2], p[3], k[2], k[3]);
    const glm::dvec3 b1 = lerp(a1, a2, k[0], k[2], t), b2 = lerp(a2, a3, k[1], k[3], t);
    // Product rule: a1 and a2 themselves move with t, so their own derivatives are blended in on
    // top of the slope between them.
    const glm::dvec3 db1 = dlerp(a1, a2, k[0], k[2]) + lerp(da1, da2, k[0], k[2], t);
    const glm::dvec3 db2 = dlerp(a2, a3, k[1], k[3]) + lerp(da2, da3, k[1], k[3], t);
    if (position) *position = lerp(b1, b2, k[1], k[2], t);
    if (velocity) *velocity = dlerp(b1, b2, k[1], k[2]) + lerp(db1, db2, k[1], k[2], t);
}
}  // namespace

CatmullRom::CatmullRom(std::vector<glm::dvec3> points, bool closed) {
    const int n = static_cast<int>(points.size());
    if (n < 2) return;
    segments_ = closed ? n : n - 1;
    auto at = [&](int i) -> glm::dvec3 {
        // The double modulo keeps negative indices in range: with n = 4, i = -1 gives 3 and i = 5
        // gives 1.
        if (closed) return points[static_cast<std::size_t>(((i % n) + n) % n)];
        // Open ends continue the end piece straight on, so the curve leaves its ends smoothly.
        if (i < 0) return 2.0 * points[0] - points[1];
        if (i >= n) return 2.0 * points[static_cast<std::size_t>(n - 1)] - points[static_cast<std::size_t>(n - 2)];
        return points[static_cast<std::size_t>(i)];
    };
    pieces_.reserve(static_cast<std::size_t>(segments_));
    for (int s = 0; s < segments_; ++s) {
        Piece piece{at(s - 1), at(s), at(s + 1), at(s + 2), 0, 0, 0, 0};
        // t0 stays 0 and the knots accumulate: point distances 4, 9 and 4 give knots 0, 2, 5 and
        // 7.
        piece.t1 = KnotStep(piece.p0, piece.p1);
        piece.t2 = piece.t1 + KnotStep(piece.p1, piece.p2);
        piece.t3 = piece.t2 + KnotStep(piece.p2, piece.p3);
        pieces_.push_back(piece);
    }
}

glm::dvec3 CatmullRom::Position(int segment, double t) const {
    const Piece& c = pieces_[static_cast<std::size_t>(segment)];
    const glm::dvec3 p[4] = {c.p0, c.p1, c.p2, c.p3};
    const double k[4] = {c.t0, c.t1, c.t2, c.t3};
    glm::dvec3 out;
    Evaluate(p, k, c.t1 + (c.t2 - c.t1) * t, &out, nullptr);
    return out;
}

glm::dvec3 CatmullRom::Velocity(int segment, double t) const {
    const Piece& c = pieces_[static_cast<std::size_t>(segment)];
    const glm::dvec3 p[4] = {c.p0, c.p1, c.p2, c.p3};
    const double k[4] = {c.t0, c.t1, c.t2, c.t3};
    glm::dvec3 out;
    Evaluate(p, k, c.t1 + (c.t2 - c.t1) * t, nullptr, &out);
    // Chain rule: t covers the whole knot interval, so the derivative by knot time is scaled by
    // its length.
    return out * (c.t2 - c.t1);
}
