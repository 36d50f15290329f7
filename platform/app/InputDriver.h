#pragma once
#include <vector>

#include "platform/Math.h"

/// Plays a run through the engine's input the way a player would (the autoplayer). The app
/// loop asks it once per frame, before the frame is stepped, what the primary pointer does, and
/// hands the answer to the input feed like the window's own events: the game cannot tell it
/// from a player, and a recording of the run (--record) holds it too.
class InputDriver {
public:
    /// A press or release of the primary pointer, in pixels from the bottom-left corner.
    struct Press {
        bool down = true;
        glm::vec2 position{0.0f};
    };
    virtual ~InputDriver() = default;
    /// Adds to `presses` what the pointer does in the coming frame of `realSeconds` of
    /// unscaled time, judged from the game as the last frame left it. A press and a release
    /// given together make a tap: the input feed spreads them over two frames.
    virtual void Decide(double realSeconds, std::vector<Press>& presses) = 0;
};

/// Asks `driver` for the coming frame and hands its presses to the input feed.
void DriveInput(InputDriver& driver, double realSeconds);
