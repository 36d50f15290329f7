#include "platform/app/HeadlessApp.h"

#include "platform/Log.h"
#include "platform/app/GameStartup.h"
#include "platform/app/InputDriver.h"
#include "platform/app/InputScript.h"
#include "platform/app/Snapshot.h"
#include "platform/loop/Application.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"

int RunHeadless(const AppOptions& options) {
    InputScript script;
    if (options.inputScript) {
        std::string error;
        if (!script.Load(*options.inputScript, error)) {
            Log::Error("input script: " + error);
            return 2;
        }
    }
    if (!StartGame(options)) return 1;

    // Without a limit a headless run stops after ten seconds, so it never hangs a script.
    const double timeLimit = options.timeLimit.value_or(options.frameLimit ? 1e300 : 10.0);
    const long frameLimit = options.frameLimit.value_or(-1);
    double clock = 0.0;
    for (long frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
        if (clock >= timeLimit - 1e-9 || Application::quitRequested()) break;
        clock += options.frameTime;
        script.FeedUntil(clock);
        if (options.inputDriver) DriveInput(*options.inputDriver, options.frameTime);
        Engine::Step(options.frameTime);
    }
    int exitCode = 0;
    if (options.snapshot) {
        std::string error;
        if (!Snapshot::Write(*options.snapshot, error)) {
            Log::Error(error);
            exitCode = 1;
        }
    }
    Log::Info("headless run ended after " + std::to_string(Time::frameCount()) + " frames, " +
              std::to_string(Time::time()) + " s of game time");
    StopGame();
    return exitCode;
}
