#include "platform/app/HeadlessApp.h"

#include <limits>

#include "platform/Log.h"
#include "platform/app/GameStartup.h"
#include "platform/app/InputDriver.h"
#include "platform/app/InputScript.h"
#include "platform/app/Snapshot.h"
#include "platform/loop/AppEvents.h"
#include "platform/loop/Application.h"
#include "platform/loop/Time.h"
#include "platform/scenes/internal/SceneLoading.h"

int RunHeadless(const AppOptions& given) {
    AppOptions options = given;
    InputScript script;
    const int refusedBefore = SceneLoading::RefusedLoads();
    if (const int problem = PrepareSession(options, &script)) return problem;
    if (!StartGame(options)) return 1;

    // A replayed session runs its own frames to the last one; anything else stops after ten
    // seconds without a limit, so it never hangs a script.
    const bool replay = script.HasFrames();
    const double noLimit = std::numeric_limits<double>::infinity();
    const double timeLimit = options.timeLimit.value_or(options.frameLimit || replay ? noLimit : 10.0);
    const long frameLimit = options.frameLimit.value_or(-1);
    double clock = 0.0;
    for (long frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
        if (clock >= timeLimit - 1e-9 || Application::quitRequested()) break;
        double dt = options.frameTime;
        if (replay) {
            if (!script.FeedFrame(dt)) break;
        } else {
            script.FeedUntil(clock + dt);
        }
        clock += dt;
        // As in the window, a hidden game does not step: the frame passes on the run clock only.
        // A replay steps every frame it holds (each one was a frame the game stepped).
        if (!replay && !AppEvents::visible()) continue;
        if (options.inputDriver) DriveInput(*options.inputDriver, dt);
        StepGame(dt);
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
    // The game stays on its scene when the next one is refused; a test or script must still see
    // the run fail.
    if (SceneLoading::RefusedLoads() > refusedBefore) {
        Log::Error("the run ended with " + std::to_string(SceneLoading::RefusedLoads() - refusedBefore) +
                   " refused scene load(s); see above");
        exitCode = 1;
    }
    return exitCode;
}
