#pragma once
#include <algorithm>

/// Timers compare against game time with this slack: frame times are floats, so a wait of
/// 0.1 s over five 0.02 s frames must not miss its frame by a rounding error.
inline constexpr double kTimeSlack = 1e-6;
/// See Time::maximumFrameTime.
inline constexpr float kDefaultMaximumFrameTime = 0.05f;

/// Engine time. Game time is real time scaled by timeScale; with timeScale 0, or while the game
/// is paused for any reason (Pause, whatever timeScale says), nothing in game time advances (no
/// physics steps, no waits, no tweens) but frame calls still run.
class Time {
public:
    /// Game seconds of the current frame (real frame time x timeScale, the real time capped first).
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    /// Game seconds since start-up, at the start of this frame.
    static double time() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    /// Real seconds since start-up (frame-stepped in headless runs).
    static double realtimeSinceStartup() { return unscaledTime_; }
    static float timeScale() { return timeScale_; }
    /// Negative values are refused (clamped to 0).
    static void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    /// Game seconds of one physics step (0.02 by default).
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void setFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds > 0.0001f ? seconds : 0.0001f; }
    /// Longest real frame that is turned into game time, so a stall cannot run dozens of steps.
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static void setMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }
    /// Longest frame of game time that the frame calls see (0.05 s by default). A longer real
    /// frame runs as the fewest equal frames no longer than this, only the last one drawn, so
    /// that what moves once per frame (a path follower, a kinematic holder) moves at least 20
    /// times a second however few frames a slow device draws. 0, negative or NaN: never split.
    static float maximumFrameTime() { return maximumFrameTime_; }
    static void setMaximumFrameTime(float seconds) {
        maximumFrameTime_ = seconds > 0.0f ? std::max(seconds, 0.001f) : 0.0f;
    }
    /// Frames started since start-up (the first frame is 1).
    static long frameCount() { return frameCount_; }
    /// True while physics-step callbacks run.
    static bool inFixedTimeStep() { return inFixedStep_; }

private:
    friend class Engine;
    friend class Lifecycle;
    static inline float deltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline float timeScale_ = 1.0f;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline float maximumDeltaTime_ = 1.0f / 3.0f;
    static inline float maximumFrameTime_ = kDefaultMaximumFrameTime;
    static inline long frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};
