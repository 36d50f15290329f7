#pragma once
#include <vector>

struct _SDL_GameController;

/// Vibrations on desktop: the rumble of every plugged-in game controller. Attached as the
/// vibration motor while it lives; the controller subsystem starts at the first request, so a
/// run that never vibrates never looks for controllers.
class SdlRumble {
public:
    SdlRumble();
    ~SdlRumble();
    SdlRumble(const SdlRumble&) = delete;
    SdlRumble& operator=(const SdlRumble&) = delete;

private:
    void Rumble(float seconds, float strength);
    void OpenControllers();

    bool started_ = false;
    std::vector<_SDL_GameController*> controllers_;
};
