#include "platform/loop/FramePacer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void FramePacer::SetDisplayRate(double hertz) { displayRate_ = std::isfinite(hertz) && hertz > 0.0 ? hertz : 60.0; }

std::string FramePacer::Describe() const {
    char hertz[32];
    std::snprintf(hertz, sizeof hertz, "%.3g Hz", displayRate_);
    if (!decided_) return std::string("frame pacing: measuring; frames capped at the display's ") + hertz;
    if (vsync_) return std::string("frame pacing: vsync at ") + hertz;
    return std::string("frame pacing: no vsync measured; frames capped at the display's ") + hertz;
}

double FramePacer::RateFor(int targetFrameRate) const {
    return targetFrameRate > 0 ? std::min(double(targetFrameRate), displayRate_) : displayRate_;
}

// Vsync shows as light frames (work well under a period) that come one period apart, all of
// them, with little spread. Frames whose work fills the period tell nothing (they would be a
// period apart without vsync too), so they are not counted; a swap that costs time of its own
// (a software rasteriser finishing the frame, a copy to a virtual display) spreads the
// intervals, and is not taken for vsync.
bool FramePacer::Measure(double interval, double workSeconds) {
    const double period = 1.0 / displayRate_;
    if (workSeconds > 0.6 * period) return false;
    intervals_.push_back(interval);
    if (intervals_.size() < std::size_t(kMeasuredFrames)) return true;
    const auto onPeriod = std::count_if(intervals_.begin(), intervals_.end(),
                                        [&](double i) { return std::abs(i - period) < 0.1 * period; });
    vsync_ = double(onPeriod) >= 0.8 * double(intervals_.size());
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
