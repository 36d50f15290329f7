// Kept apart from the loop so test programs can link the loop without the game start-up.
#include "platform/app/GameStartup.h"
#include "platform/desktop/DesktopApp.h"

int RunDesktop(const AppOptions& given) {
    AppOptions options = given;
    if (const int problem = PrepareSession(options, nullptr)) return problem;
    DesktopSteps steps;
    steps.load = [&] { return LoadGame(options); };
    steps.start = [&] { return LaunchGame(options); };
    steps.stop = [] { StopGame(); };
    return RunDesktopWith(options, steps);
}
