/*
 * Gates ball-loss vibrations by the stored preference and a minimum real-time gap, and scales
 * their length by the number of balls.
 */
#include "ui/HapticManager.h"

#include <algorithm>

#include "platform/files/PlayerPrefs.h"
#include "platform/haptics/Vibration.h"
#include "platform/loop/Time.h"

BALLCHAIN_COMPONENT(HapticManager);

void HapticManager::Reflect(Fields<HapticManager>& f) {
    f.Field("_lossSeconds", &HapticManager::_lossSeconds)
        .Field("_lossStrength", &HapticManager::_lossStrength)
        .Field("_shortestGap", &HapticManager::_shortestGap);
}

bool HapticManager::VibrationOn() { return PlayerPrefs::GetInt(kVibrationOffKey, 0) == 0; }

void HapticManager::SetVibrationOn(bool on) {
    PlayerPrefs::SetInt(kVibrationOffKey, on ? 0 : 1);
    PlayerPrefs::Save();
}

void HapticManager::Awake() { instance = this; }

bool HapticManager::BallsLost(int count) {
    if (count <= 0 || !VibrationOn()) return false;
    const double now = Time::unscaledTime();
    // The slack keeps a gap that falls short only by rounding from being refused. A refused report
    // leaves _lastVibration alone, so steady losses cannot postpone the next buzz.
    if (now - _lastVibration + kTimeSlack < _shortestGap) return false;
    _lastVibration = now;
    // Several balls at once buzz a little longer, up to three balls' worth.
    const float seconds = _lossSeconds * static_cast<float>(std::min(count, 3));
    // With the default 0.05 s, two balls ask for 0.1 s and five for 0.15 s.
    return Vibration::Vibrate(seconds, _lossStrength);
}
