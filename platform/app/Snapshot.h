#pragma once
#include <string>

/// The --snapshot file: the state of the active scene's objects at the end of a headless run, so
/// that a scripted run can be checked from outside. One JSON object:
///     {"scene": "Pools", "frame": 600, "objects": [{"path": "Cube", "active": true,
///       "position": [x, y, z], "scale": [x, y, z], "color": [r, g, b, a], "text": "..."}, ...]}
/// "color" is there for objects with a renderer, "text" for text labels.
namespace Snapshot {
/// Writes the file; on failure returns false with the reason in `error`.
bool Write(const std::string& path, std::string& error);
}  // namespace Snapshot
