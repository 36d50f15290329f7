#pragma once
#include <string>

class FrameTargets;

/// Writes the last drawn frame as a PNG (crash-safe: a new file renamed over the old one).
/// False with `error` naming the file when it cannot be written.
bool WriteScreenshot(const FrameTargets& frame, const std::string& path, std::string& error);
