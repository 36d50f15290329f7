#pragma once
#include <string>
#include <vector>

#include "platform/input/Input.h"

/// Scripted input for headless runs and replayed bug reports. One command per line, times in
/// seconds of the run clock (real time, so a paused game still gets its input), positions in
/// pixels from the bottom-left corner (default: the screen centre); '#' starts a comment.
///
///     hold 1.0 2.5 [x y]     press the primary pointer at 1.0 s, release it at 2.5 s
///     down 1.0 [x y]         press the primary pointer
///     up 2.5 [x y]           release it
///     tap 4.0 [x y]          press, and release on the next frame
///     rtap 4.0 [x y]         the same with the secondary button (mouse button 1)
///     move 3.0 x y           move the pointer
///     key 5.0 E              press and release a key (letters, space, escape, return)
///     touch 1.0 2.0 id [x y] a finger on the screen from 1.0 s to 2.0 s
///     hide 6.0               the window is hidden (the app goes to the background)
///     show 8.0               the window is shown again
class InputScript {
public:
    struct Step {
        double at = 0.0;
        enum Kind { Down, Up, Move, KeyDown, KeyUp, TouchBegin, TouchEnd, Hide, Show } kind = Down;
        float x = 0.0f, y = 0.0f;
        KeyCode key = KeyCode::None;
        int finger = 0;
        int button = 0;  // Down and Up: the mouse button
    };

    /// Parses a script; on failure returns false with "line N: problem" in `error`.
    bool Parse(const std::string& text, std::string& error);
    bool Load(const std::string& path, std::string& error);

    /// Feeds every step due at or before `now` into the engine's input (hide and show go to
    /// AppEvents, as the window's notices do).
    void FeedUntil(double now);
    bool Finished() const { return next_ >= steps_.size(); }
    const std::vector<Step>& steps() const { return steps_; }

private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};
