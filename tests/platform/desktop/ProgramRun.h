#pragma once
#include <string>
#include <vector>

/// What a run of the game program left behind.
struct ProgramResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

/// Runs `program` (the game by default) with `args`. With `display` it runs under xvfb-run (or on the
/// current display); without, it runs with no display at all. `env` holds extra NAME=value
/// settings. Leak checking is off in the child: the GL and D-Bus libraries keep allocations
/// for the life of the process, which the leak checker would report as ours.
ProgramResult RunProgram(const std::vector<std::string>& args, bool display, const std::vector<std::string>& env = {},
                         const std::string& program = BALLCHAIN_PROGRAM);

/// Whether a display can be had (xvfb-run installed, or $DISPLAY set).
bool DisplayAvailable();

/// An RGB image read from a PNG file (empty when it cannot be read).
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};
Image ReadPng(const std::string& path);
