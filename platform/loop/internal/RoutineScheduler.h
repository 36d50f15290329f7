#pragma once
#ifndef BALLCHAIN_ENGINE_INTERNALS
#error \
    "platform/loop/internal/RoutineScheduler.h is internal to the engine: only platform/ code, its tests and benchmarks may include it; game code uses the public headers of platform/loop/"
#endif
// Engine-internal: runs timed routines and delayed calls between frames.
#include <functional>

#include "platform/loop/Routine.h"

class Component;

class RoutineScheduler {
public:
    /// Runs `routine` at once up to its first wait; keeps it if it did not finish.
    static RoutineHandle Start(Component& owner, Routine routine);
    static void Stop(const RoutineHandle& handle);
    static void StopOwnedBy(const Component& owner);
    static bool IsRunning(std::uint64_t id);

    static void Invoke(Component& owner, std::function<void()> call, float seconds);
    static void CancelInvokesOf(const Component& owner);

    /// Frame step (6): resumes routines whose waits are over, then due delayed calls.
    static void RunFrame();
    /// Frame step (9): resumes routines waiting for the end of the frame.
    static void RunEndOfFrame();
    static void Reset();
    static std::size_t RunningCount();
};
