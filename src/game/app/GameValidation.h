#pragma once
#include <string>
#include <vector>

/// What --validate reports: every problem of the build lists, scenes, templates and data assets
/// of the asset folder in use, and of the demo list's names. Empty when all is well.
std::vector<std::string> ValidateGameAssets();
