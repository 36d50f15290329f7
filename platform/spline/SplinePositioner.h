#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"
#include "platform/spline/SplinePath.h"

/// Keeps its object at a set fraction of a path, turned to the path's direction. Fractions
/// outside 0..1 are clamped on an open path and wrapped on a closed one.
///
/// Scene files: {"type": "SplinePositioner", "spline": "Track", "percent": 0.25}.
class SplinePositioner final : public Component {
public:
    static void Reflect(Fields<SplinePositioner>& f);

    /// Places the object at `percent` of the path now. Paths here carry no triggers or
    /// junctions, so `checkTriggers` and `handleJunctions` are accepted and change nothing.
    void SetPercent(double percent, bool checkTriggers = false, bool handleJunctions = false);
    /// The fraction the object was last placed at.
    double GetPercent() const { return percent_; }
    const SplineSample& result() const { return result_; }

    SplinePath* spline() const { return spline_.get(); }
    /// Uses `path` from now on and places the object on it at the current fraction.
    void setSpline(SplinePath* path);
    /// Whether the object is also turned to the path's direction (on by default).
    bool applyRotation = true;

protected:
    void Awake() override;

private:
    Ref<SplinePath> spline_;
    double percent_ = 0.0;
    SplineSample result_;
};
