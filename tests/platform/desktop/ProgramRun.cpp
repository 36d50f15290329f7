#include "ProgramRun.h"

#include "support/Command.h"

#include <stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {
constexpr const char* kExitMark = "@@program-exit-status ";

bool HasXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }
}  // namespace

bool DisplayAvailable() {
    const char* display = std::getenv("DISPLAY");
    return HasXvfb() || (display && *display);
}

ProgramResult RunProgram(const std::vector<std::string>& args, bool display, const std::vector<std::string>& env,
                         const std::string& program) {
    std::string command = "env";
    if (!display) command += " -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    command += " ASAN_OPTIONS=detect_leaks=0";
    for (const std::string& e : env) command.append(" ").append(ShellQuote(e));
    // xvfb-run -a probes for a free display number and then starts the server, so two test
    // programs that start at once can pick the same one; a search start of their own keeps them apart.
    if (display && HasXvfb())
        command += " xvfb-run -a -n " + std::to_string(100 + getpid() % 30000) + " -s '-screen 0 1280x1024x24'";
    // The time limit goes inside xvfb-run, so that a program that hangs is stopped and xvfb-run
    // still takes its server down (stopped itself, it would leave the server running). The
    // program's own exit status is printed after it: under load xvfb-run's clean-up of its
    // temporary folder can fail and replace the status with its own (5).
    command.append(" sh -c 'timeout 120 \"$0\" \"$@\"; echo \"").append(kExitMark).append("$?\"' ");
    command.append(ShellQuote(program));
    for (const std::string& a : args) command.append(" ").append(ShellQuote(a));
    command += " 2>&1";
    CommandResult run = RunCommand(command);
    if (const std::size_t mark = run.output.rfind(kExitMark); mark != std::string::npos) {
        run.exitCode = std::atoi(run.output.c_str() + mark + std::strlen(kExitMark));
        const std::size_t end = run.output.find('\n', mark);
        run.output.erase(mark, end == std::string::npos ? std::string::npos : end - mark + 1);
    }
    return {run.exitCode, run.output};
}

Image ReadPng(const std::string& path) {
    Image image;
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
    if (!pixels) return Image{};
    image.rgb.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 3);
    stbi_image_free(pixels);
    return image;
}
