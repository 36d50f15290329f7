#pragma once

/// Short vibrations of the device, for feedback the player feels: the phone's vibration motor
/// in a browser, the rumble of a plugged-in game controller on desktop. Every request is also
/// written to the --trace file as {"type":"vibrate","seconds":...,"strength":...}, which is all a
/// headless run (or a desktop without a controller) does with it. Whether the player wants
/// vibrations is the game's choice: it simply does not call.
namespace Vibration {
/// Longest vibration one call asks for (s): a request for more is cut to this.
inline constexpr float kLongestSeconds = 1.0f;
/// Vibrates for `seconds` (cut to kLongestSeconds) at `strength` 0..1 (clamped; a phone's motor
/// has one strength and ignores it). A duration that is not positive, or is not a number, does
/// nothing and writes nothing. Returns whether a request was made.
bool Vibrate(float seconds, float strength = 1.0f);
/// Requests made since start-up (or the last Reset).
long Count();
/// Forgets the count (engine reset, tests).
void Reset();
}  // namespace Vibration
