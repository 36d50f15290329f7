#include "platform/gl/ResolutionScale.h"

#include <algorithm>
#include <cmath>

void ResolutionScale::Fix(float scale) {
    scale_ = std::clamp(std::isfinite(scale) ? scale : 1.0f, kMinimum, 1.0f);
    fixed_ = true;
}

void ResolutionScale::Adapt(float from) {
    *this = ResolutionScale();
    scale_ = std::clamp(std::isfinite(from) ? from : 1.0f, kMinimum, 1.0f);
}

void ResolutionScale::Change(float to) {
    scale_ = std::clamp(to, kMinimum, 1.0f);
    counted_ = 0;
    onTime_ = 0;
}

bool ResolutionScale::FrameDone(double frameSeconds, double period) {
    if (fixed_ || !(period > 0.0) || !(frameSeconds >= 0.0) || !std::isfinite(frameSeconds)) return false;
    loads_[counted_] = frameSeconds / period;
    if (++counted_ < kWindow) return false;
    counted_ = 0;
    // The run's mean without its longest and shortest frame: a lone stall (a scene load) moves
    // nothing, while frames that come in bursts (a browser short of time draws two at once,
    // then waits two periods) count at the rate they really come, which their median hides.
    std::sort(loads_, loads_ + kWindow);
    double sum = 0.0;
    for (int i = 1; i < kWindow - 1; ++i) sum += loads_[i];
    const double typical = sum / (kWindow - 2);
    const float before = scale_;
    if (typical > 1.15) {
        if (probedFrom_ > 0.0f) {
            // The step up cost the period: back, and the next try waits twice as long.
            Change(probedFrom_);
            probeAfter_ = std::min(probeAfter_ * 2, 60 * kFirstProbe);
        } else {
            // Pixels cost in proportion to the scale squared; aim a little under the period.
            Change(scale_ * float(std::sqrt(0.9 / typical)));
        }
        probedFrom_ = 0.0f;
        return scale_ != before;
    }
    probedFrom_ = 0.0f;
    if (scale_ >= 1.0f) return false;
    onTime_ += kWindow;
    if (onTime_ < probeAfter_) return false;
    probedFrom_ = scale_;
    // Frames well under the period say how far up is safe; frames on the period (vsync, a
    // frame cap) say nothing, and a small step is tried.
    const float step = typical < 0.7 ? std::min(float(std::sqrt(0.9 / typical)), 1.25f) : 1.1f;
    Change(scale_ * step);
    return scale_ != before;
}
