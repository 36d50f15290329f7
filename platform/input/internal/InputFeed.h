#pragma once
#ifndef BALLCHAIN_ENGINE_INTERNALS
#error \
    "platform/input/internal/InputFeed.h is internal to the engine: only platform/ code, its tests and benchmarks may include it; game code uses the public headers of platform/input/"
#endif
#include <functional>

#include "platform/input/Input.h"

/// The door through which a backend (window, headless script, test) hands raw input to the
/// engine. Events arrive at any time; the engine turns them into the per-frame Input state at
/// the start of each frame. Coordinates are pixels from the bottom-left corner.
class InputFeed {
public:
    static void PointerDown(int button, float x, float y);
    static void PointerUp(int button, float x, float y);
    static void PointerMove(float x, float y);
    static void TouchBegan(int fingerId, float x, float y);
    static void TouchMoved(int fingerId, float x, float y);
    static void TouchEnded(int fingerId, float x, float y, bool canceled = false);
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    static void SetScreenSize(int width, int height, float dpi = 96.0f);

    /// Releases every button, touch and key (window lost focus; test reset).
    static void ReleaseAll();

    /// One call above, as a session recorder sees it.
    struct Fed {
        enum Kind { Down, Up, Move, TouchBegin, TouchMove, TouchEnd, TouchCancel, KeyDown, KeyUp, ReleaseAll, Screen };
        Kind kind = Down;
        int code = 0;               // button, finger or key code
        float x = 0, y = 0;         // position in pixels
        int width = 0, height = 0;  // Screen
        float dpi = 0;              // Screen
    };
    /// Hands every later call above to `observer` as well (an empty function: to nobody).
    static void Observe(std::function<void(const Fed&)> observer);
    /// Turns the events since the last call into this frame's state (called by the engine).
    static void BeginFrame();
};
