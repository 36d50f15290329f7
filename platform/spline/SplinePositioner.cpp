/*
 * Places its object on a path whenever the fraction or the path is set, and once on waking.
 * SetPercent does the work: normalise, sample, store the sample, then write the transform.
 */
#include "platform/spline/SplinePositioner.h"

#include "platform/objects/Transform.h"

BALLCHAIN_COMPONENT(SplinePositioner);

void SplinePositioner::Reflect(Fields<SplinePositioner>& f) {
    f.Field("spline", &SplinePositioner::spline_)
        .Field("percent", &SplinePositioner::percent_)
        .Field("applyRotation", &SplinePositioner::applyRotation);
}

void SplinePositioner::Awake() {
    if (spline_) SetPercent(percent_);
}

void SplinePositioner::setSpline(SplinePath* path) {
    spline_ = path;
    if (spline_) SetPercent(percent_);
}

void SplinePositioner::SetPercent(double percent, bool /*checkTriggers*/, bool /*handleJunctions*/) {
    // Without a path the fraction is kept raw, and setSpline normalises it once a path arrives.
    if (!spline_) {
        percent_ = percent;
        return;
    }
    percent_ = spline_->Normalize(percent);
    result_ = spline_->Evaluate(percent_);
    if (applyRotation)
        transform().SetPositionAndRotation(result_.position, result_.rotation());
    else
        transform().setPosition(result_.position);
}
