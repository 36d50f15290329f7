#pragma once
#include <string>
#include <vector>

/// Paces a window's frames to the display. The swap call's answer says nothing about whether
/// vsync really holds the frames back (a virtual display, a compositor or a driver setting
/// may ignore it), so the pacer watches the intervals between presented frames: when frames
/// whose own work takes well under a display period still come one period apart, vsync paces
/// them and the pacer waits no more; otherwise it caps the rate by waiting out each period.
///
/// The rate aimed at is the target frame rate, never above the display's: a game asking for
/// 999 frames a second runs at the display's rate, one asking for 60 on a 144 Hz display at 60.
/// All times are seconds of one steady clock.
class FramePacer {
public:
    /// The display's refresh rate in hertz; 0, negative or NaN (unknown) counts as 60.
    void SetDisplayRate(double hertz);
    double displayRate() const { return displayRate_; }
    /// Frames a second aimed at for `targetFrameRate` (Application::targetFrameRate(); 0 or
    /// below means the display's rate).
    double RateFor(int targetFrameRate) const;

    /// Whether vsync has been seen pacing the frames (false until measured).
    bool vsyncMeasured() const { return vsync_; }
    /// Whether enough frames have been measured to decide.
    bool decided() const { return decided_; }
    /// The log line of the decision: "frame pacing: vsync at 60 Hz" or "frame pacing: no vsync
    /// measured; frames capped at the display's 60 Hz".
    std::string Describe() const;

    /// After a frame: `workSeconds` is what the frame took up to its swap, `now` the clock after
    /// the swap (or after the frame, when nothing was presented), `presented` whether a frame
    /// went to the screen. Returns the seconds to wait before the next frame starts.
    double FrameDone(double now, double workSeconds, bool presented, int targetFrameRate);

    /// Starts the deadlines afresh (after the loop stood still, e.g. while the window was hidden).
    void Restart() { haveDeadline_ = false; }

    /// Frames measured before deciding whether vsync paces them.
    static constexpr int kMeasuredFrames = 30;

private:
    bool Measure(double interval, double workSeconds);  // false: the frame told nothing

    double displayRate_ = 60.0;
    double lastPresent_ = -1.0;
    double deadline_ = 0.0;
    bool haveDeadline_ = false;
    bool vsync_ = false;
    bool decided_ = false;
    std::vector<double> intervals_;
};
