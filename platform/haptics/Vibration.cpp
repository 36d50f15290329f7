/*
 * A request must pass the duration check, then it is clamped, counted and traced before it reaches
 * the attached motor, so the count and the trace do not depend on there being one.
 */
#include "platform/haptics/Vibration.h"

#include <cmath>
#include <utility>

#include "platform/Math.h"
#include "platform/app/TraceFile.h"
#include "platform/haptics/internal/VibrationMotor.h"

namespace {
VibrationMotor::Motor& CurrentMotor() {
    static VibrationMotor::Motor motor;
    return motor;
}
long g_count = 0;
}  // namespace

void VibrationMotor::Attach(Motor motor) { CurrentMotor() = std::move(motor); }
void VibrationMotor::Detach() { CurrentMotor() = nullptr; }

bool Vibration::Vibrate(float seconds, float strength) {
    // `!(seconds > 0)` also refuses NaN.
    if (!(seconds > 0.0f)) return false;
    // A request for 2.5 s becomes 1 s, and so does an infinite one.
    seconds = std::fmin(seconds, kLongestSeconds);
    // Tested apart: a strength that is not a number means full strength.
    strength = std::isnan(strength) ? 1.0f : Math::Clamp01(strength);
    ++g_count;
    if (TraceFile::IsOpen()) TraceFile::Write({{"type", "vibrate"}, {"seconds", seconds}, {"strength", strength}});
    if (const VibrationMotor::Motor& motor = CurrentMotor()) motor(seconds, strength);
    return true;
}

long Vibration::Count() { return g_count; }
void Vibration::Reset() { g_count = 0; }
