/*
 * Measures a smooth curve through control points by distance, so callers can name places on it by
 * fraction of length. A query first gets the cached sample table, which is rebuilt when stale, and
 * works from its running distances. Evaluating goes from fraction to distance to curve piece and
 * parameter; projecting a point goes the other way, from nearest chord to distance to fraction.
 * Fractions handed back pass through the same clamp or wrap.
 */
#include "platform/spline/SplinePath.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/Transform.h"

BALLCHAIN_COMPONENT(SplinePath);

void SplinePath::Reflect(Fields<SplinePath>& f) {
    f.Field("points", &SplinePath::points_).Field("closed", &SplinePath::closed_);
}

// Checks loaded data only; SetPoints does not run it, so the queries below still handle paths with
// fewer than two points.
void SplinePath::ValidateLoaded() const {
    if (points_.size() < 2)
        throw DataError("a path needs at least two control points, it has " + std::to_string(points_.size()));
}

void SplinePath::SetPoints(std::vector<glm::vec3> points, bool closed) {
    points_ = std::move(points);
    closed_ = closed;
    // New points do not alter the transform's version, so the table has to be marked stale here or
    // the old curve would stay in use.
    table_.built = false;
}

const SplinePath::Table& SplinePath::table() const {
    // The table is in world space: rebuilt when the points or the path object's pose change.
    const std::uint64_t version = transform().hierarchyVersion();
    if (!table_.built || table_.transformVersion != version) {
        Build(table_);
        table_.transformVersion = version;
        table_.built = true;
    }
    return table_;
}

// Points are moved to world space before the curve is fitted, so the distances include the
// object's scale.
void SplinePath::Build(Table& t) const {
    std::vector<glm::dvec3> world;
    world.reserve(points_.size());
    for (const glm::vec3& p : points_) world.emplace_back(transform().TransformPoint(p));
    t.curve = CatmullRom(std::move(world), closed_);
    t.distance.clear();
    t.position.clear();
    t.length = 0.0;
    const int segments = t.curve.segmentCount();
    // Leaves the sample lists empty and the length 0, which is the state Evaluate and Project test
    // for before calling Locate.
    if (segments == 0) return;
    const int samples = segments * kSamplesPerSegment;
    t.distance.reserve(static_cast<std::size_t>(samples) + 1);
    t.position.reserve(static_cast<std::size_t>(samples) + 1);
    double travelled = 0.0;
    glm::dvec3 previous = t.curve.Position(0, 0.0);
    for (int i = 0; i <= samples; ++i) {
        // The very last sample would land one past the final piece. With 3 pieces, i = 96 gives 96
        // / 32 = 3, held to piece 2, and the parameter becomes (96 - 64) / 32 = 1.
        const int segment = std::min(i / kSamplesPerSegment, segments - 1);
        const double param = double(i - segment * kSamplesPerSegment) / kSamplesPerSegment;
        const glm::dvec3 p = t.curve.Position(segment, param);
        travelled += glm::length(p - previous);
        previous = p;
        t.distance.push_back(travelled);
        t.position.push_back(p);
    }
    t.length = travelled;
}

double SplinePath::Normalize(double percent) const {
    if (!std::isfinite(percent)) return 0.0;
    if (!closed_) return std::clamp(percent, 0.0, 1.0);
    // Subtracting the floor also wraps negatives: -0.25 - (-1) = 0.75. A fraction of exactly 1
    // becomes 0, the same place on a closed path.
    const double wrapped = percent - std::floor(percent);
    // A tiny negative such as -1e-20 rounds to 1.0 in the subtraction, so this keeps the result
    // below 1.
    return wrapped >= 1.0 ? 0.0 : wrapped;
}

// Finds the chord holding the distance by binary search, then interpolates inside it. The table
// must have at least two samples, or the subtraction of 2 below would wrap around.
void SplinePath::Locate(const Table& t, double distance, int& segment, double& param) const {
    const auto it = std::upper_bound(t.distance.begin(), t.distance.end(), distance);
    std::size_t i = it == t.distance.begin() ? 0 : static_cast<std::size_t>(it - t.distance.begin()) - 1;
    // At the full length the search yields the last sample, which starts no chord; step back so
    // that i + 1 exists.
    i = std::min(i, t.distance.size() - 2);
    const double span = t.distance[i + 1] - t.distance[i];
    const double within = span > 0.0 ? std::clamp((distance - t.distance[i]) / span, 0.0, 1.0) : 0.0;
    const int segments = t.curve.segmentCount();
    segment = std::min(static_cast<int>(i) / kSamplesPerSegment, segments - 1);
    // Example: i = 40 and within = 0.5 give piece 1 and parameter (40 - 32 + 0.5) / 32 = 0.265625.
    param = (double(static_cast<int>(i) - segment * kSamplesPerSegment) + within) / kSamplesPerSegment;
}

SplineSample SplinePath::Evaluate(double percent) const {
    SplineSample out;
    const Table& t = table();
    out.percent = Normalize(percent);
    if (t.distance.size() < 2) {
        if (!points_.empty()) out.position = transform().TransformPoint(points_.front());
        return out;
    }
    int segment = 0;
    double param = 0.0;
    Locate(t, out.percent * t.length, segment, param);
    out.position = glm::vec3(t.curve.Position(segment, param));
    glm::dvec3 velocity = t.curve.Velocity(segment, param);
    if (glm::length(velocity) < 1e-12) velocity = t.position.back() - t.position.front();  // a path standing still
    const glm::vec3 forward = Math::Normalized(glm::vec3(velocity));
    if (forward != glm::vec3(0.0f)) out.forward = forward;
    // Up is world up bent back square to the direction; on a vertical stretch keep the path's right.
    const glm::vec3 side = glm::cross(Math::Up, out.forward);
    const glm::vec3 right = glm::length(side) > 1e-6f ? glm::normalize(side) : Math::Right;
    // With right as up cross forward, this order yields world up minus its part along forward;
    // swapping the operands would point it down.
    out.up = glm::normalize(glm::cross(out.forward, right));
    return out;
}

double SplinePath::CalculateLength() const { return table().length; }

double SplinePath::CalculateLength(double from, double to) const {
    return (Normalize(to) - Normalize(from)) * table().length;
}

double SplinePath::Travel(double percent, double distance) const {
    const double length = table().length;
    if (length <= 0.0) return Normalize(percent);
    // From 0.9, going 10 units on a path of length 40 gives 1.15, which ends at 1 when open and
    // 0.15 when closed.
    return Normalize(percent + distance / length);
}

double SplinePath::Project(const glm::vec3& worldPoint) const {
    const Table& t = table();
    if (t.distance.size() < 2 || t.length <= 0.0) return 0.0;
    const glm::dvec3 q(worldPoint);
    double bestSquared = INFINITY, bestDistance = 0.0;
    for (std::size_t i = 0; i + 1 < t.position.size(); ++i) {
        const glm::dvec3 a = t.position[i], ab = t.position[i + 1] - a;
        const double span = glm::dot(ab, ab);
        // Clamping keeps the nearest point on the chord itself; a chord of zero length counts as
        // its start, avoiding a division by zero.
        const double along = span > 0.0 ? std::clamp(glm::dot(q - a, ab) / span, 0.0, 1.0) : 0.0;
        const glm::dvec3 nearest = a + ab * along;
        const double squared = glm::dot(q - nearest, q - nearest);
        if (squared < bestSquared) {
            bestSquared = squared;
            bestDistance = t.distance[i] + (t.distance[i + 1] - t.distance[i]) * along;
        }
    }
    // The samples are chords of the curve; finish on the curve itself, around the best chord.
    const double reach = t.length / double(t.distance.size() - 1) * 2.0;
    double lo = std::max(0.0, bestDistance - reach), hi = std::min(t.length, bestDistance + reach);
    auto squaredAt = [&](double distance) {
        int segment = 0;
        double param = 0.0;
        Locate(t, distance, segment, param);
        const glm::dvec3 d = t.curve.Position(segment, param) - q;
        return glm::dot(d, d);
    };
    // Golden-section search: this ratio lets one inner point of the old interval serve as an inner
    // point of the new one, so a step costs one curve evaluation.
    const double golden = 0.6180339887498949;
    double x1 = hi - golden * (hi - lo), x2 = lo + golden * (hi - lo);
    double f1 = squaredAt(x1), f2 = squaredAt(x2);
    for (int i = 0; i < 40 && hi - lo > 1e-9; ++i) {
        // The farther inner point becomes the new bound, and the kept point must be shifted before
        // its replacement is computed from the new bounds.
        if (f1 < f2) {
            hi = x2, x2 = x1, f2 = f1;
            x1 = hi - golden * (hi - lo), f1 = squaredAt(x1);
        } else {
            lo = x1, x1 = x2, f1 = f2;
            x2 = lo + golden * (hi - lo), f2 = squaredAt(x2);
        }
    }
    return Normalize(0.5 * (lo + hi) / t.length);
}
