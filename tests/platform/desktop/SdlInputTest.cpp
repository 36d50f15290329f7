/*
 * Hand-made SDL events go into one SdlInput, and the tests read back what the game would see.
 * Fingers, mouse buttons and keys are read through Input after an Engine::Step, while window
 * notices, the quit answer and the full-screen toggle are checked straight after Handle. Engine
 * and AppEvents are static state shared between tests, so the fixture resets them on both sides of
 * each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/SdlInput.h"
#include "platform/input/Input.h"
#include "platform/loop/AppEvents.h"
#include "platform/loop/Engine.h"

namespace {
// Window events built by hand: the translation needs no SDL video at all.
class SdlInputs : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        AppEvents::Reset();
        input.SetSizes(540, 960, 1080, 1920);  // a high-DPI window: 2 pixels per point
    }
    void TearDown() override {
        Engine::Reset();
        AppEvents::Reset();
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 from the top left, so no point
    // size enters here.
    SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Positions are in window points from the top left. A `which` of SDL_TOUCH_MOUSEID marks the
    // event as SDL's own copy of a touch.
    SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }
    SdlInput input;
};
}  // namespace

TEST_F(SdlInputs, FirstFingerDrivesThePrimaryPointerInPixelsFromTheBottomLeft) {
    input.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    input.Handle(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
    Engine::Step(0.02);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Finger 7 gives x = 0.5 * 1080 = 540 and y = (1 - 0.25) * 1920 = 1440. Finger 8, down later,
    // would have given (108, 1728).
    EXPECT_EQ(Input::mousePosition(), glm::vec3(540, 1440, 0));

    // Finger 8 is still down, yet the primary button goes up: it follows the first finger, not the
    // touch count.
    input.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.25f));
    Engine::Step(0.02);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInputs, MouseIsScaledToPixelsAndTouchEchoesAreIgnored) {
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_TOUCH_MOUSEID));
    Engine::Step(0.02);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "SDL's mouse copy of a touch must not count twice";
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    Engine::Step(0.02);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Two pixels per point turn (100, 200) into (200, 400) from the top, which is 1520 from the
    // bottom.
    EXPECT_EQ(Input::mousePosition(), glm::vec3(200, 1920 - 400, 0));
}

TEST_F(SdlInputs, KeysWindowNoticesAndQuit) {
    std::vector<AppEvent> seen;
    AppEvents::Add([&](AppEvent e) { seen.push_back(e); });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_e;
    input.Handle(key);
    Engine::Step(0.02);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));

    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    window.window.event = SDL_WINDOWEVENT_MINIMIZED;
    // No step follows: minimized() changes and the listener hears the notice within Handle itself.
    input.Handle(window);
    EXPECT_TRUE(input.minimized());
    window.window.event = SDL_WINDOWEVENT_RESTORED;
    input.Handle(window);
    EXPECT_FALSE(input.minimized());
    EXPECT_EQ(seen, (std::vector<AppEvent>{AppEvent::Minimized, AppEvent::Restored}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(input.Handle(quit));
}

// F11 is the window's: it asks for one full-screen toggle per press and never reaches the game.
TEST_F(SdlInputs, F11AsksForOneFullScreenTogglePerPress) {
    auto key = [&](Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        input.Handle(e);
    };
    key(SDL_KEYDOWN, SDLK_F11);
    key(SDL_KEYDOWN, SDLK_F11, true);
    // Taking the toggle also clears it, so the second take finds nothing although two key-down
    // events came in.
    EXPECT_TRUE(input.TakeFullscreenToggle());
    EXPECT_FALSE(input.TakeFullscreenToggle()) << "a held key repeats no toggle";
    key(SDL_KEYUP, SDLK_F11);
    EXPECT_FALSE(input.TakeFullscreenToggle());
}
