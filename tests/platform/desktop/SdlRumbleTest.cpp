// Vibrations on desktop reach a game controller's rumble: a virtual controller stands in for
// a plugged-in one and records what it is asked.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/SdlRumble.h"
#include "platform/haptics/Vibration.h"

namespace {
struct Rumbles {
    std::vector<int> low, high;
};
int Record(void* userdata, Uint16 low, Uint16 high) {
    auto* r = static_cast<Rumbles*>(userdata);
    r->low.push_back(low);
    r->high.push_back(high);
    return 0;
}
}  // namespace

TEST(SdlRumble, AVibrationRumblesEveryControllerAtItsStrength) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    Rumbles got;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.userdata = &got;
    desc.Rumble = Record;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    {
        SdlRumble rumble;  // the desktop app's motor while it lives
        EXPECT_TRUE(Vibration::Vibrate(0.05f, 0.5f));
        EXPECT_TRUE(Vibration::Vibrate(0.05f, 1.0f));
    }
    EXPECT_TRUE(Vibration::Vibrate(0.05f, 1.0f)) << "no motor: a request all the same";
    SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    // One rumble per vibration while the motor is attached, then a stop as the app lets go.
    ASSERT_EQ(got.low.size(), 3u);
    EXPECT_NEAR(got.low[0], 0x7FFF, 1);
    EXPECT_EQ(got.high[0], got.low[0]);
    EXPECT_EQ(got.low[1], 0xFFFF);
    EXPECT_EQ(got.low[2], 0);
}
