#pragma once
#include <functional>

#include "platform/app/AppOptions.h"

/// Runs the game in a window: opens it (options.width x options.height, resizable, high-DPI
/// aware), starts the game, runs the frame loop paced to Application::targetFrameRate() (vsync
/// by default) and quits cleanly. --screenshot FILE writes a PNG of the last frame (--frames N,
/// default 60) and exits. Without a display, an OpenGL 3.3 context or the font, prints one
/// message pointing to --headless and returns non-zero. Returns the process exit code.
int RunDesktop(const AppOptions& options);

/// The same loop with other start-up and shut-down steps (test programs that build their own
/// scene). `start` runs once the window and renderer exist (false ends the run with exit code
/// 1); `stop` runs when the loop ends, before the window closes.
int RunDesktopWith(const AppOptions& options, const std::function<bool()>& start, const std::function<void()>& stop);
