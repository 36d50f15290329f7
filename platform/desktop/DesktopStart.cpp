// Kept apart from the loop so test programs can link the loop without the game start-up.
#include "platform/app/GameStartup.h"
#include "platform/desktop/DesktopApp.h"

int RunDesktop(const AppOptions& options) {
    return RunDesktopWith(
        options, [&] { return StartGame(options); }, [] { StopGame(); });
}
