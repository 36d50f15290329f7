#pragma once
#include "platform/app/AppOptions.h"

/// Runs the game in the page's canvas (#canvas) with a WebGL 2 context: starts the game, hands
/// the frame loop to the browser (one frame per animation frame) and returns at once; the page
/// keeps running. Touches, mouse and keys on the canvas reach the engine's input; the canvas is
/// drawn at the device's pixel ratio; hiding the tab raises AppEvent::Hidden and showing it
/// Shown. An input driver in `options` (the autoplayer) is asked before every frame, as in the
/// desktop loop. Without WebGL 2 or the font, the page shows one message and the game does not start.
/// With a `fixedFrameTime` above 0 every frame steps that many seconds instead of the real time
/// since the last one (reproducible runs, whatever the browser's frame rate).
/// Returns non-zero when the game could not start.
int RunWeb(const AppOptions& options, double fixedFrameTime = 0.0);
