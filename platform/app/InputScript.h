#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"

/// Scripted input for headless runs and replayed sessions. One command per line, times in
/// seconds of the run clock (real time, so a paused game still gets its input), positions in
/// pixels from the bottom-left corner (default: the screen centre); '#' starts a comment.
///
///     hold 1.0 2.5 [x y]     press the primary pointer at 1.0 s, release it at 2.5 s
///     down 1.0 [x y]         press the primary pointer
///     up 2.5 [x y]           release it
///     tap 4.0 [x y]          press, and release on the next frame
///     rtap 4.0 [x y]         the same with the secondary button (mouse button 1)
///     move 3.0 x y           move the pointer
///     key 5.0 E              press and release a key (letters, digits, space, escape, return)
///     touch 1.0 2.0 id [x y] a finger on the screen from 1.0 s to 2.0 s
///     hide 6.0               the window is hidden (the app goes to the background)
///     show 8.0               the window is shown again
///
/// A recorded session (--record) adds single events and the frames themselves:
///
///     seed N / level N / size W H   the run's seed, stored level and screen size (before start)
///     mousedown T b x y / mouseup T b x y      another mouse button (1 right, 2 middle)
///     touchdown T id x y / touchmove T id x y / touchup T id x y / touchcancel T id x y
///     keydown T K / keyup T K / releaseall T   (everything let go: the window lost focus)
///     screen T w h dpi                          the screen changed size
///     frame DT                                  step one frame of DT real seconds
///
/// A script with frame lines is played frame by frame: every command is fed where it stands,
/// before the next frame line, and its time only tells when it came; the run ends after the
/// last frame. Such a script takes no spans (hold, touch).
class InputScript {
public:
    struct Step {
        double at = 0.0;
        enum Kind {
            Down,
            Up,
            Move,
            KeyDown,
            KeyUp,
            TouchBegin,
            TouchEnd,
            Hide,
            Show,
            TouchMove,
            TouchCancel,
            ReleaseAll,
            Screen,
            Frame
        };
        Kind kind = Down;
        float x = 0.0f, y = 0.0f;
        KeyCode key = KeyCode::None;
        int finger = 0;
        int button = 0;
        int width = 0, height = 0;  // Screen
        float dpi = 0.0f;           // Screen
        double dt = 0.0;            // Frame
    };

    /// Parses a script; on failure returns false with "line N: problem" in `error`.
    bool Parse(const std::string& text, std::string& error);
    /// Reads and parses a file; errors read "FILE: line N: problem" or name the unreadable file.
    /// A file longer than kMaxFileBytes is refused before it is read.
    bool Load(const std::string& path, std::string& error);
    /// 64 MiB: a recorded session of about a day at 60 frames a second.
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{64} << 20;

    /// Feeds every step due at or before `now` into the engine's input (scripts without frames);
    /// hide and show go to AppEvents, as the window's notices do.
    void FeedUntil(double now);
    /// Feeds the steps up to the next frame line and returns its frame time; false when no frame is left.
    bool FeedFrame(double& dt);
    bool Finished() const { return next_ >= steps_.size(); }
    bool HasFrames() const { return frames_ > 0; }
    const std::vector<Step>& steps() const { return steps_; }

    std::optional<std::uint64_t> seed;
    std::optional<int> level;
    std::optional<int> width, height;

    /// The script name of a key ("E", "SPACE"); empty for a key scripts cannot name.
    static std::string KeyName(KeyCode key);

private:
    void Feed(const Step& s);
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    long frames_ = 0;
};
