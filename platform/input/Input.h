#pragma once
#include <string_view>
#include <vector>

#include "platform/Math.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen, in pixels from the bottom-left corner.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

/// Keys the game polls. Letters are their upper-case character.
enum class KeyCode : int {
    None = 0,
    Space = ' ',
    Escape = 27,
    Return = 13,
    A = 'A',
    D = 'D',
    E = 'E',
    R = 'R',
    S = 'S',
    W = 'W'
};

/// The input state of the current frame, sampled once at the start of the frame. Button 0 is
/// the primary pointer: the left mouse button, or the first finger on the screen.
class Input {
public:
    /// Went down during this frame.
    static bool GetMouseButtonDown(int button);
    /// Went up during this frame.
    static bool GetMouseButtonUp(int button);
    /// Held at the start of this frame (also true in the frame it went down).
    static bool GetMouseButton(int button);
    /// Pointer position in pixels, origin bottom-left, z = 0.
    static glm::vec3 mousePosition();

    static int touchCount();
    /// The touch at `index` (0..touchCount-1); throws std::out_of_range otherwise.
    static Touch GetTouch(int index);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    /// "Mouse X" / "Mouse Y": pointer movement this frame in pixels x 0.1; "Horizontal" /
    /// "Vertical": -1, 0 or 1 from the arrow / WASD keys. Unknown names read 0.
    static float GetAxis(std::string_view name);
};

/// Size of the game's screen (window or headless frame) in pixels.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }

private:
    friend class InputFeed;
    static inline int width_ = 540;
    static inline int height_ = 960;
    static inline float dpi_ = 96.0f;
};
