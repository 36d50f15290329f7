/*
 * Turns each vibration request into a rumble on the connected game controllers. The constructor
 * registers Rumble with VibrationMotor; a request then starts SDL's controller subsystem if
 * needed, refreshes the list of open controllers and drives them all with the same strength and
 * length.
 */
#include "platform/desktop/SdlRumble.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "platform/haptics/internal/VibrationMotor.h"

SdlRumble::SdlRumble() {
    VibrationMotor::Attach([this](float seconds, float strength) { Rumble(seconds, strength); });
}

// Detaching comes first, so that no request reaches a closed controller, and the controllers are
// closed while their subsystem still runs.
SdlRumble::~SdlRumble() {
    VibrationMotor::Detach();
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Controllers come and go while the game runs: each request opens the ones plugged in since
// the last and forgets the ones pulled out.
void SdlRumble::OpenControllers() {
    controllers_.erase(std::remove_if(controllers_.begin(), controllers_.end(),
                                      [](SDL_GameController* c) {
                                          if (SDL_GameControllerGetAttached(c)) return false;
                                          SDL_GameControllerClose(c);
                                          return true;
                                      }),
                       controllers_.end());
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // The index i shifts as devices come and go, so an open controller is recognised by its
        // joystick. SDL returns null here for a joystick nobody has opened.
        SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        const bool open = joystick && std::any_of(controllers_.begin(), controllers_.end(), [&](SDL_GameController* c) {
                              return SDL_GameControllerGetJoystick(c) == joystick;
                          });
        if (open) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            controllers_.push_back(c);
            Log::Info(std::string("vibration: rumble on ") +
                      (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "a controller"));
        }
    }
}

void SdlRumble::Rumble(float seconds, float strength) {
    if (!started_) {
        // Set before the attempt, so a failed start is tried and warned about once; later requests
        // end at the SDL_WasInit check.
        started_ = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Warning(std::string("vibration: no controller support (") + SDL_GetError() + ")");
            return;
        }
    }
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    OpenControllers();
    // Strength is expected in 0 to 1, spread over SDL's 16-bit range: 0.5 gives 32767. The time is
    // rounded to the nearest millisecond.
    const auto level = static_cast<Uint16>(strength * 0xFFFF);
    const auto ms = static_cast<Uint32>(seconds * 1000.0f + 0.5f);
    // Both motors get the same level, and a new rumble replaces one still running.
    for (SDL_GameController* c : controllers_) SDL_GameControllerRumble(c, level, level, ms);
}
