#pragma once
#include <cstdint>

/// Why the game stands still: the open menu, a hidden window, a lost graphics context, a page
/// that cannot be seen (an advertisement over it, say), a screen of the social service shown
/// over the game. The window and the service report on their own, so each has its reason: the
/// service handing the game back must not run a game whose window is still minimised.
enum class PauseReason : std::uint8_t { Menu, Hidden, ContextLost, NotViewable, ServiceScreen };

/// The game's pause, kept apart from the time scale. Each reason is set and cleared on its own
/// and the game stands while any reason holds: no fixed steps, no waits, no tweens, whatever
/// Time::timeScale says. Writes to the time scale (a hint zone's freeze, the social service's
/// callbacks) never clear a reason, and clearing the last reason gives back the time scale as
/// it was written meanwhile, so a hint zone's freeze outlasts a pause. Frame calls still run.
class Pause {
public:
    /// Sets or clears one reason; setting a reason that holds (or clearing one that does not)
    /// changes nothing. Logs the change.
    static void Set(PauseReason reason, bool on);
    static bool Has(PauseReason reason);
    /// Whether any reason holds.
    static bool IsPaused() { return reasons_ != 0; }
    /// The scale game time runs at this frame: 0 while paused, Time::timeScale otherwise.
    static float TimeScale();
    /// The reasons that hold, by name ("menu, hidden"), for logs and traces; "" when none.
    static const char* Describe();
    /// Clears every reason (engine reset between runs and tests).
    static void Reset() { reasons_ = 0; }

private:
    static constexpr std::uint8_t Bit(PauseReason reason) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(reason));
    }
    static inline std::uint8_t reasons_ = 0;
};
