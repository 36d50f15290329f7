#pragma once
#include "platform/app/AppOptions.h"

/// Start-up shared by every app backend: data folder, asset folder, seed, build list, data
/// assets, the stored level (--level), the trace file, and loading build index 0. Returns false
/// (with the reason logged) when the game cannot start.
bool StartGame(const AppOptions& options);
/// Writes pending preferences and closes the trace; call once when the loop ends.
void StopGame();
