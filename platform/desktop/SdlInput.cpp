/*
 * Translates one SDL event at a time into calls on InputFeed and AppEvents, and keeps a few flags
 * that the owner of the window polls. Positions go out in drawable pixels with y counted from the
 * bottom, so they are right only while the sizes given to SetSizes match the window. Handle sets
 * the resize and full-screen flags, and the two Take methods read and clear them, so several such
 * events between two polls give a single true.
 */
#include "platform/desktop/SdlInput.h"

#include "platform/input/internal/InputFeed.h"
#include "platform/loop/AppEvents.h"

namespace {
// Letters are moved from SDL's lower-case codes to upper case: SDLK_c is 2 past SDLK_a and becomes
// 'A' + 2, which is 'C'. Digits keep their code. None marks a key the engine is not told about.
KeyCode ToKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(key);
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        default:
            return KeyCode::None;
    }
}

// SDL counts left, middle, right, while the engine's order is left 0, right 1, middle 2, so
// subtracting one would swap the last two. Other buttons give -1, which Handle drops.
int ToButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}
}  // namespace

// Sizes of zero or less fall back to 1 pixel and a scale of 1, which keeps the divisions defined.
// A 540 x 960 window with a 1080 x 1920 drawable gets scale 2, so a click at (100, 200) is passed
// on as (200, 1920 - 400 = 1520).
void SdlInput::SetSizes(int windowW, int windowH, int pixelW, int pixelH) {
    pixelW_ = pixelW > 0 ? pixelW : 1;
    pixelH_ = pixelH > 0 ? pixelH : 1;
    scaleX_ = windowW > 0 ? static_cast<float>(pixelW_) / static_cast<float>(windowW) : 1.0f;
    scaleY_ = windowH > 0 ? static_cast<float>(pixelH_) / static_cast<float>(windowH) : 1.0f;
}

bool SdlInput::TakeResized() {
    const bool was = resized_;
    resized_ = false;
    return was;
}

bool SdlInput::TakeFullscreenToggle() {
    const bool was = fullscreenToggle_;
    fullscreenToggle_ = false;
    return was;
}

bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SHOWN:
                    minimized_ = false;
                    AppEvents::Raise(AppEvent::Shown);
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                    minimized_ = true;
                    AppEvents::Raise(AppEvent::Hidden);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    AppEvents::Raise(AppEvent::Minimized);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    minimized_ = false;
                    // Coming back counts as a resize, so the sizes are taken afresh even if no
                    // size event arrives.
                    resized_ = true;
                    AppEvents::Raise(AppEvent::Restored);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    AppEvents::Raise(AppEvent::FocusGained);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A press that ends outside the window would otherwise stay held.
                    InputFeed::ReleaseAll();
                    AppEvents::Raise(AppEvent::FocusLost);
                    break;
                // SDL sends this for size changes made by the program as well as by the user,
                // unlike SDL_WINDOWEVENT_RESIZED.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    resized_ = true;
                    break;
                default:
                    break;
            }
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = ToButton(e.button.button);
            // Mouse events that SDL makes up from touches are skipped, since the finger cases
            // below already report them.
            if (button < 0 || e.button.which == SDL_TOUCH_MOUSEID) return true;
            const float x = PixelX(static_cast<float>(e.button.x)), y = PixelY(static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN)
                InputFeed::PointerDown(button, x, y);
            else
                InputFeed::PointerUp(button, x, y);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                InputFeed::PointerMove(PixelX(static_cast<float>(e.motion.x)), PixelY(static_cast<float>(e.motion.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window, y from the top.
            const float x = e.tfinger.x * static_cast<float>(pixelW_);
            // Flipped to count from the bottom, as PixelY does for the mouse: 0.25 down a 1920
            // pixel high drawable gives 1440.
            const float y = (1.0f - e.tfinger.y) * static_cast<float>(pixelH_);
            const int id = static_cast<int>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                InputFeed::TouchBegan(id, x, y);
            else if (e.type == SDL_FINGERMOTION)
                InputFeed::TouchMoved(id, x, y);
            else
                InputFeed::TouchEnded(id, x, y);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a held key gives one KeyDown until it is released.
            if (e.key.repeat) return true;
            if (e.key.keysym.sym == SDLK_F11) {
                if (e.type == SDL_KEYDOWN) fullscreenToggle_ = true;
                // The release is swallowed along with the press, so the engine never gets a KeyUp
                // without its KeyDown.
                return true;
            }
            const KeyCode key = ToKey(e.key.keysym.sym);
            if (key == KeyCode::None) return true;
            if (e.type == SDL_KEYDOWN)
                InputFeed::KeyDown(key);
            else
                InputFeed::KeyUp(key);
            return true;
        }
        default:
            return true;
    }
}
