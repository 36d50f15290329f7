#pragma once
#ifndef BALLCHAIN_ENGINE_INTERNALS
#error \
    "platform/haptics/internal/VibrationMotor.h is internal to the engine: only platform/ code, its tests and benchmarks may include it; game code uses platform/haptics/Vibration.h"
#endif
// Engine-internal: where a backend plugs in the device that vibrates.
#include <functional>

namespace VibrationMotor {
/// What makes the device vibrate: called on the main thread with a duration already cut to
/// 0 < seconds <= Vibration::kLongestSeconds and a strength in 0..1.
using Motor = std::function<void(float seconds, float strength)>;
/// From now on Vibration::Vibrate reaches `motor` (replacing any other); empty: none.
void Attach(Motor motor);
/// Drops the motor; call before its owner goes.
void Detach();
}  // namespace VibrationMotor
