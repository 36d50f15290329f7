#include "platform/loop/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace {
double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}
}  // namespace

void FramePacer::SetDisplayRate(double hertz) { displayRate_ = std::isfinite(hertz) && hertz > 0.0 ? hertz : 60.0; }

double FramePacer::RateFor(int targetFrameRate) const {
    return targetFrameRate > 0 ? std::min(double(targetFrameRate), displayRate_) : displayRate_;
}

// Vsync shows as frames a period apart whose work left most of the period to wait. Frames
// whose work fills the period tell nothing (they would be a period apart without vsync too),
// so they are not counted.
bool FramePacer::Measure(double interval, double workSeconds) {
    const double period = 1.0 / displayRate_;
    if (workSeconds > 0.6 * period) return false;
    intervals_.push_back(interval);
    if (intervals_.size() < std::size_t(kMeasuredFrames)) return true;
    vsync_ = Median(intervals_) > 0.8 * period;
    decided_ = true;
    intervals_ = {};
    return true;
}

double FramePacer::FrameDone(double now, double workSeconds, bool presented, int targetFrameRate) {
    const double rate = RateFor(targetFrameRate);
    const double period = 1.0 / rate;
    // Frames measured for vsync are not waited after (a wait would look like vsync): vsync holds
    // them back, or they run free, as many as are measured (half a second at 60 Hz at most).
    bool measuring = false;
    if (presented && !decided_) {
        measuring = lastPresent_ < 0.0 || Measure(now - lastPresent_, workSeconds);
        lastPresent_ = now;
    }
    if (measuring || (presented && vsync_ && rate >= displayRate_)) return 0.0;
    // Deadlines a period apart keep the mean rate exact though each wait is a little off; a
    // frame that ran late by more than a period starts the deadlines afresh instead of the
    // next frames hurrying to catch up.
    deadline_ = haveDeadline_ ? deadline_ + period : now + period;
    haveDeadline_ = true;
    if (deadline_ < now - period) deadline_ = now;
    return std::max(0.0, deadline_ - now);
}
