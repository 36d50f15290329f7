#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"

/// The game's vibrations and the player's choice to have them. The ball counter reports the
/// chain's losses here; each report vibrates once, unless the player has turned vibration off
/// in the settings (kept between runs like the mute choice) or the last vibration is less than
/// `_shortestGap` real seconds old, so a chain losing ten balls at once buzzes once, not ten
/// times. One per scene (in the interface template); without one, losses do not vibrate.
class HapticManager final : public Component {
public:
    static void Reflect(Fields<HapticManager>& f);
    /// The published manager of the current scene (empty once its scene is unloaded).
    static inline Ref<HapticManager> instance;

    /// The preference key of the choice (1: vibration off); absent means on.
    static constexpr const char* kVibrationOffKey = "VibrationOff";
    static bool VibrationOn();
    /// Stores the choice.
    static void SetVibrationOn(bool on);

    /// `count` balls (at least 1) have left the chain during play. Returns whether the device
    /// was asked to vibrate.
    bool BallsLost(int count);

protected:
    void Awake() override;

private:
    float _lossSeconds = 0.05f;    // one lost ball
    float _lossStrength = 0.6f;    // 0..1, on the devices that have strengths
    float _shortestGap = 0.12f;    // real seconds between two vibrations
    double _lastVibration = -1e9;  // real time of the last one
};
