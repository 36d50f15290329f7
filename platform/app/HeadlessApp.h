#pragma once
#include "platform/app/AppOptions.h"

/// Runs the game loop without a window: fixed frame time, until the frame or time limit (or the
/// game quits), with scripted input. Returns the process exit code.
int RunHeadless(const AppOptions& options);
