#include "platform/web/WebInput.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "platform/input/internal/InputFeed.h"
#include "platform/loop/AppEvents.h"

namespace {
WebInput& Of(void* user) { return *static_cast<WebInput*>(user); }

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that did not change in this event; passing them on would
        // report them again.
        if (t.isChanged) Of(user).Touch(type, static_cast<int>(t.identifier), t.targetX, t.targetY);
    }
    return EM_TRUE;  // no scrolling, zooming or emulated mouse events from the
                     // page
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    // Moves and releases are followed on the whole page: their positions are
    // taken from the page's corner and made canvas-relative here, the same for
    // every mouse event.
    Of(user).Mouse(type, e->button, e->clientX, e->clientY);
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    Of(user).Key(type == EMSCRIPTEN_EVENT_KEYDOWN, e->key, e->repeat);
    return EM_FALSE;  // the page's own keys (reload, zoom for accessibility) keep
                      // working
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    Of(user).Visibility(e->hidden);
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
    Of(user).Focus(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

// Upper and lower case give the same code, so "a" and "A" both become 'A'. A character outside
// ASCII takes more than one byte in UTF-8, so it falls through to the named keys and ends as None.
KeyCode ToKey(const char* key) {
    if (std::strlen(key) == 1) {
        char c = key[0];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<KeyCode>(c);
        if (c == ' ') return KeyCode::Space;
        return KeyCode::None;
    }
    if (std::strcmp(key, "Escape") == 0) return KeyCode::Escape;
    if (std::strcmp(key, "Enter") == 0) return KeyCode::Return;
    return KeyCode::None;
}

// The page keeps one history entry of its own on top, so the browser's Back (a phone's back
// button) comes to the game as Escape, which opens the menu or closes it, instead of leaving
// the page; each Back puts the entry on again. The entry is made at the player's first touch,
// click or key: browsers pass over entries that a page made before any of them. (JavaScript:
// the C++ formatter would split its arrows.)
// clang-format off
EM_JS(void, ballchain_listen_back, (), {
    const mark = { ballchain: "back" };
    const arm = () => {
        window.removeEventListener("pointerdown", arm, true);
        window.removeEventListener("keydown", arm, true);
        history.pushState(mark, "");
    };
    window.addEventListener("pointerdown", arm, true);
    window.addEventListener("keydown", arm, true);
    window.addEventListener("popstate", () => {
        history.pushState(mark, "");
        try {
            Module._ballchain_back();
        } catch (e) {
        }
    });
});
// clang-format on

int ToButton(int button) {
    switch (button) {
        case 0:
            return 0;  // primary
        case 1:
            return 2;  // middle
        case 2:
            return 1;  // secondary
        default:
            return -1;
    }
}
}  // namespace

extern "C" {
/// Called by the page when the browser's Back is pressed: a press and release of Escape.
EMSCRIPTEN_KEEPALIVE void ballchain_back() {
    InputFeed::KeyDown(KeyCode::Escape);
    InputFeed::KeyUp(KeyCode::Escape);
}
}

void WebInput::Attach(const char* selector) {
    ballchain_listen_back();
    emscripten_set_touchstart_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(selector, this, EM_TRUE, OnMouse);
    // Moves and releases are followed on the whole page, so a drag that leaves
    // the canvas ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
}

// A canvas of 400 by 300 CSS pixels with an 800 by 600 buffer gives scales of 2, so a touch at
// (100, 50) becomes (200, 600 - 50 * 2) = (200, 500). A CSS size of zero falls back to a scale of
// 1 instead of dividing by zero.
void WebInput::SetSizes(double left, double top, double cssWidth, double cssHeight, int pixelWidth, int pixelHeight) {
    left_ = left;
    top_ = top;
    pixelHeight_ = pixelHeight > 0 ? pixelHeight : 1;
    scaleX_ = cssWidth > 0 ? static_cast<float>(pixelWidth / cssWidth) : 1.0f;
    scaleY_ = cssHeight > 0 ? static_cast<float>(pixelHeight / cssHeight) : 1.0f;
}

void WebInput::Touch(int type, int id, long x, long y) {
    const float px = PixelX(static_cast<double>(x)), py = PixelY(static_cast<double>(y));
    switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            InputFeed::TouchBegan(id, px, py);
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            InputFeed::TouchMoved(id, px, py);
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
            InputFeed::TouchEnded(id, px, py);
            break;
        case EMSCRIPTEN_EVENT_TOUCHCANCEL:
            // The extra argument sets a cancelled touch apart from a lifted one.
            InputFeed::TouchEnded(id, px, py, true);
            break;
        default:
            break;
    }
}

void WebInput::Mouse(int type, int button, long clientX, long clientY) {
    const float px = PixelX(static_cast<double>(clientX) - left_), py = PixelY(static_cast<double>(clientY) - top_);
    // Handled before the button is looked at, since a move does not press or release one.
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        InputFeed::PointerMove(px, py);
        return;
    }
    const int engineButton = ToButton(button);
    if (engineButton < 0) return;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
        InputFeed::PointerDown(engineButton, px, py);
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP)
        InputFeed::PointerUp(engineButton, px, py);
}

void WebInput::Key(bool down, const char* key, bool repeat) {
    // A held key sends repeated keydown events; the engine gets just the first.
    if (repeat) return;
    const KeyCode code = ToKey(key);
    if (code == KeyCode::None) return;
    if (down)
        InputFeed::KeyDown(code);
    else
        InputFeed::KeyUp(code);
}

void WebInput::Visibility(bool hidden) {
    // A repeated notice of the same state raises nothing.
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden)
        InputFeed::ReleaseAll();  // a finger lifted while the tab was away never
                                  // arrives
    AppEvents::Raise(hidden ? AppEvent::Hidden : AppEvent::Shown);
}

void WebInput::Focus(bool gained) {
    // Keys and buttons let go while another window has the focus may not be reported here, so they
    // are released now.
    if (!gained) InputFeed::ReleaseAll();
    AppEvents::Raise(gained ? AppEvent::FocusGained : AppEvent::FocusLost);
}
