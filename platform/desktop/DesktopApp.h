#pragma once
#include <functional>

#include "platform/app/AppOptions.h"

/// Runs the game in a window: opens it (options.width x options.height, resizable, high-DPI
/// aware), starts the game, runs the frame loop paced to Application::targetFrameRate() (vsync
/// by default) and quits cleanly. --screenshot FILE writes a PNG of the last frame (--frames N,
/// default 60) and exits. Without a display, an OpenGL 3.3 context or the font, prints one
/// message pointing to --headless and returns non-zero. Returns the process exit code.
int RunDesktop(const AppOptions& options);

/// The steps of a run around the loop. `load` (optional) runs on a thread of its own while the
/// window, GL context and renderer are made, so it must use no SDL, no GL and nothing the
/// loop uses; the lines it logs are held and written where a start without the thread would
/// have written them. `start` runs on the main thread once the window and renderer exist and
/// `load` has returned true (false from either ends the run with exit code 1); `stop` runs
/// when the loop ends, before the window closes.
struct DesktopSteps {
    std::function<bool()> load;
    std::function<bool()> start;
    std::function<void()> stop;
};

/// The same loop with other start-up and shut-down steps (test programs that build their own scene).
int RunDesktopWith(const AppOptions& options, const DesktopSteps& steps);
