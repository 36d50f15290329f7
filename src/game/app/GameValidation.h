#pragma once
#include <string>
#include <vector>

/// What --validate reports: every problem of the build lists, scenes, templates and data assets
/// of the asset folder in use, and what the game itself needs of its build list (the logo, the
/// loading scene and at least one level scene). Empty when all is well.
std::vector<std::string> ValidateGameAssets();

/// What the game's build list (build.json of the asset folder in use) lacks for the game to get
/// past its loading scene, or "" when it holds a level scene or cannot be read (the start-up
/// then says why).
std::string GameBuildListProblem();
