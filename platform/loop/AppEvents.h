#pragma once
#include <functional>

/// What the app window went through. Hidden and Minimized mean the player cannot see the game.
enum class AppEvent { Shown, Hidden, Minimized, Restored, FocusGained, FocusLost };

/// Observers of the app window's visibility. A hidden or minimised window pauses the game
/// (PauseReason::Hidden) until it is shown or restored, whoever observes it.
/// The backend raises them from its event loop on the main thread, between frames; headless
/// runs never raise them.
class AppEvents {
public:
    using Handler = std::function<void(AppEvent)>;

    /// Adds `handler`; the returned id removes it.
    static int Add(Handler handler);
    static void Remove(int id);
    /// Calls every handler, on the list as it was when the raise began; a handler that throws
    /// is logged and the others still run.
    static void Raise(AppEvent event);
    /// False after Hidden or Minimized until Shown or Restored.
    static bool visible() { return visible_; }
    /// Drops every handler and marks the window visible, clearing its pause (tests, shut-down).
    static void Reset();

private:
    static inline bool visible_ = true;
};
