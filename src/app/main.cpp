/*
 * Turns the command line into a single run and its exit code. The checks go in a fixed order and
 * the first that applies ends the program: a parse error gives 2, help 0, validation 0 or 1.
 * Otherwise the game runs headless or, where the build has one, in a window.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "flow/EventTrace.h"
#include "platform/Log.h"
#include "platform/app/HeadlessApp.h"
#include "platform/app/TraceFile.h"
#include "platform/scenes/AssetDatabase.h"
#if BALLCHAIN_HAS_DESKTOP
#include "platform/desktop/DesktopApp.h"
#endif

namespace {
int Validate(const AppOptions& options) {
    // Set before validating, so that the check runs against the folder given on the command line.
    if (options.assetDir) AssetDatabase::SetRoot(*options.assetDir);
    const std::vector<std::string> problems = AssetDatabase::ValidateAll();
    for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    if (problems.empty()) {
        std::printf("all %zu scenes, templates and data assets are valid\n", AssetDatabase::BuildList().size());
        return 0;
    }
    std::fprintf(stderr, "%zu problem(s) found\n", problems.size());
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    const CommandLine command = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!command.error.empty()) {
        std::fprintf(stderr, "ballchain: %s\n", command.error.c_str());
        return 2;
    }
    if (command.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (command.options.validate) return Validate(command.options);
    // With --trace, the event bus reports every raise to the trace file (once it is open).
    if (command.options.traceFile)
        EventTrace::Install([](const char* name, const nlohmann::json& payload) {
            // Asked at each raise, because the hook is installed before the run functions below
            // are called.
            if (TraceFile::IsOpen()) TraceFile::Event(name, payload);
        });
    if (command.options.headless) return RunHeadless(command.options);
#if BALLCHAIN_HAS_DESKTOP
    return RunDesktop(command.options);
#else
    std::fprintf(stderr, "ballchain: this build has no window support; run it with --headless\n");
    return 1;
#endif
}
