#pragma once
#include <string>
#include <vector>

/// What --validate reports: every problem of the build lists, scenes, templates and data assets
/// of the asset folder in use, and what the game itself needs of its build list (the logo, the
/// loading scene and at least one level scene). Empty when all is well.
std::vector<std::string> ValidateGameAssets();
