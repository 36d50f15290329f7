#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Balance.h"
#include "app/CommandLine.h"
#include "app/DemoList.h"
#include "app/GameValidation.h"
#include "autoplay/Autoplayer.h"
#include "chain/GameController.h"
#include "flow/EventTrace.h"
#include "flow/PreferenceManager.h"
#include "platform/Log.h"
#include "platform/app/HeadlessApp.h"
#include "platform/app/TraceFile.h"
#include "platform/files/Files.h"
#include "platform/scenes/AssetDatabase.h"
#if BALLCHAIN_HAS_DESKTOP
#include "platform/desktop/DesktopApp.h"
#endif

namespace {
int Validate(const AppOptions& options) {
    if (options.assetDir) AssetDatabase::SetRoot(*options.assetDir);
    const std::vector<std::string> problems = ValidateGameAssets();
    for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    if (problems.empty()) {
        std::printf("all scenes, templates and data assets are valid\n");
        return 0;
    }
    std::fprintf(stderr, "%zu problem(s) found\n", problems.size());
    return 1;
}
// A headless autoplay run without a limit of its own stops when its levels have ended, or
// after this many seconds of the run clock if it gets stuck.
constexpr double kAutoplayGuardSeconds = 900.0;

// Sets up the autoplayer of --autoplay as the run's input driver.
std::shared_ptr<Autoplayer> StartAutoplay(const CommandLine& command, AppOptions& options) {
    Autoplayer::Settings settings;
    settings.policy = *command.autoplay;
    settings.seed = options.seed.value_or(0);
    const bool bounded = options.frameLimit || options.timeLimit;
    settings.levelsToPlay = command.autoplayLevels.value_or(command.headless && !bounded ? 1 : 0);
    if (command.headless && !bounded) options.timeLimit = kAutoplayGuardSeconds;
    auto autoplayer = std::make_shared<Autoplayer>(settings);
    options.inputDriver = autoplayer;
    return autoplayer;
}

// Writes --autoplay-result; returns the run's exit code, made 1 when the file cannot be written.
int FinishAutoplay(const CommandLine& command, const Autoplayer& autoplayer, int exitCode) {
    if (!command.autoplayResult) return exitCode;
    try {
        Files::WriteAtomically(*command.autoplayResult, autoplayer.ResultsJson() + "\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ballchain: --autoplay-result: %s\n", e.what());
        return 1;
    }
    return exitCode;
}

// Points the run at the demo list and the named demo's scene. Returns an exit code when the run
// ends here: 0 after listing the demos, 1 when the list cannot be read, 2 for an unknown name.
std::optional<int> ChooseDemo(const std::string& demo, AppOptions& options) {
    if (options.assetDir) AssetDatabase::SetRoot(*options.assetDir);
    std::vector<std::string> scenes;
    std::string error;
    if (!DemoList::Read(scenes, error)) {
        std::fprintf(stderr, "ballchain: %s\n", error.c_str());
        return 1;
    }
    auto list = [&](FILE* out) {
        for (const std::string& scene : scenes) std::fprintf(out, "%s\n", DemoList::NameOf(scene).c_str());
    };
    if (demo.empty()) {
        list(stdout);
        return 0;
    }
    if (const std::optional<int> index = DemoList::Find(scenes, demo)) {
        options.buildList = DemoList::kFile;
        options.startScene = *index;
        return std::nullopt;
    }
    std::fprintf(stderr, "ballchain: there is no demo named '%s'; the demos are:\n", demo.c_str());
    list(stderr);
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    PreferenceManager::ConnectStartUp();  // the level number the start-up reads and --level stores
    CommandLine command = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!command.error.empty()) {
        std::fprintf(stderr, "ballchain: %s\n", command.error.c_str());
        return 2;
    }
    if (command.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (command.validate) return Validate(command.options);
    if (command.balance) {
        BalanceRequest request;
        request.runs = *command.balance;
        request.firstSeed = command.balanceFirstSeed;
        request.levels = command.levels;
        request.outDir = command.out.value_or(".");
        request.jobs = command.jobs.value_or(0);
        request.assetDir = command.options.assetDir;
        request.quiet = command.options.quiet;
        return RunBalance(request);
    }
    // With --trace, the event bus reports every raise to the trace file (once it is open),
    // and the chain's ball count is the game's part of every traced state.
    if (command.options.traceFile) {
        EventTrace::Install([](const char* name, const nlohmann::json& payload) {
            if (TraceFile::IsOpen()) TraceFile::Event(name, payload);
        });
        TraceFile::SetStateCount("balls", [] {
            const GameController* controller = GameController::instance.get();
            return controller ? static_cast<long>(controller->activeBalls().size()) : -1L;
        });
    }
    if (command.demo)
        if (const std::optional<int> exitCode = ChooseDemo(*command.demo, command.options)) return *exitCode;
    if (command.options.buildList == "build.json") {
        // Found before the run starts: without a level scene it would stand at loading for good.
        // A folder the engine refuses is for the start-up to name.
        if (command.options.assetDir) AssetDatabase::SetRoot(*command.options.assetDir);
        std::string refused;
        const std::string problem =
            AssetDatabase::CheckFolder(command.options.buildList, refused) ? GameBuildListProblem() : "";
        if (!problem.empty()) {
            std::fprintf(stderr, "ballchain: %s\n", problem.c_str());
            return 1;
        }
    }
    std::shared_ptr<Autoplayer> autoplayer;
    if (command.autoplay) autoplayer = StartAutoplay(command, command.options);
    int exitCode = 1;
    if (command.headless) {
        exitCode = RunHeadless(command.options);
    } else {
#if BALLCHAIN_HAS_DESKTOP
        exitCode = RunDesktop(command.options);
#else
        std::fprintf(stderr, "ballchain: this build has no window support; run it with --headless\n");
        return 1;
#endif
    }
    return autoplayer ? FinishAutoplay(command, *autoplayer, exitCode) : exitCode;
}
