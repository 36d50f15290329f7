#pragma once
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"
#include "platform/spline/CatmullRom.h"
#include "platform/spline/SplineSample.h"

/// A path: a smooth curve through control points given in the path object's local space, open
/// or closed. Places on it are named by a fraction of its length (double, 0 = start, 1 = end),
/// so equal steps of the fraction are equal distances. An open path clamps fractions to 0..1;
/// a closed one wraps them around. Everything returned is in world space.
///
/// Scene files: {"type": "SplinePath", "points": [[0,0,0], [0,0,20], ...], "closed": false}.
class SplinePath final : public Component {
public:
    static void Reflect(Fields<SplinePath>& f);

    /// The control points, local to the path object.
    const std::vector<glm::vec3>& points() const { return points_; }
    bool closed() const { return closed_; }
    /// Replaces the control points; a path needs at least two to have a shape.
    void SetPoints(std::vector<glm::vec3> points, bool closed = false);

    /// Position, direction of travel and up direction at `percent`.
    SplineSample Evaluate(double percent) const;
    glm::vec3 EvaluatePosition(double percent) const { return Evaluate(percent).position; }
    glm::vec3 EvaluateDirection(double percent) const { return Evaluate(percent).forward; }
    /// Length of the whole path in world units (0 with fewer than two points).
    double CalculateLength() const;
    /// World distance along the path from `from` to `to` (negative when `to` comes first).
    double CalculateLength(double from, double to) const;
    /// The fraction of the place on the path nearest to `worldPoint`.
    double Project(const glm::vec3& worldPoint) const;
    /// The fraction `distance` world units on from `percent` (back for a negative distance),
    /// clamped or wrapped like every fraction.
    double Travel(double percent, double distance) const;
    /// `percent` brought into 0..1 the way this path treats fractions (clamp or wrap).
    double Normalize(double percent) const;

protected:
    void ValidateLoaded() const override;

private:
    struct Table {
        CatmullRom curve;
        std::vector<double> distance;  // world distance from the start at each sample
        std::vector<glm::dvec3> position;
        double length = 0.0;
        std::uint64_t transformVersion = ~std::uint64_t(0);
        bool built = false;
    };
    static constexpr int kSamplesPerSegment = 32;

    const Table& table() const;
    void Build(Table& t) const;
    // Curve piece and its own parameter at `distance` along the path.
    void Locate(const Table& t, double distance, int& segment, double& param) const;

    std::vector<glm::vec3> points_;
    bool closed_ = false;
    mutable Table table_;
};
