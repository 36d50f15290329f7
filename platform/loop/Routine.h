#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

class Component;
struct RoutineState;

/// A timed routine: a C++20 coroutine that waits in game time between frames.
///
///     Routine Blink() {
///         co_await WaitForSeconds(0.5f);
///         co_await NextFrame();
///         co_await OtherRoutine();   // runs the inner routine to its end first
///     }
///
/// A Routine does nothing until Component::StartCoroutine takes it; it then runs at once, inside
/// that call, up to its first wait. The engine resumes it between frames.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;               // the running routine it belongs to
        std::coroutine_handle<promise_type> parent;  // set when awaited by another routine
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> done) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        // Frames come from the engine's own free lists: starting a routine in play (a pop, a
        // gate's balls) reuses the frame of one that ended instead of allocating.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Awaiting a routine inside another runs it to its end; its failure passes to the awaiter.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    Awaiter operator co_await() const& noexcept { return {handle_}; }
    Awaiter operator co_await() const&& noexcept { return {handle_}; }

    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

/// Names a running routine, for StopCoroutine. Reads as not running once the routine ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    /// Whether the routine is still waiting to be resumed.
    bool running() const;
    std::uint64_t id() const { return id_; }

private:
    std::uint64_t id_ = 0;
};

/// Kinds of wait a routine can be in; the scheduler resumes it when the wait is over.
enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until };

/// Suspends the routine for `seconds` of game time (scaled; stands still at time scale 0).
/// Always resumes on a later frame, even for 0 seconds.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Like WaitForSeconds, in real (unscaled) time.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Suspends until the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Suspends until the end of the current frame (after rendering, before destructions).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Suspends until `condition` returns true; checked once per frame from the next frame on.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
