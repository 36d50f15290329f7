/*
 * Runs coroutines that pause between frames on behalf of components. Start runs a new one up to
 * its first wait; the wait types record through SetWait what it waits for, and RunFrame or
 * RunEndOfFrame resumes it when that is over. Routines can await each other, so each record keeps
 * the outermost coroutine, which it owns, and the innermost, which is the one resumed. Stopping
 * only marks a record, because the list may be in use; Compact destroys the coroutine once nothing
 * is walking or running. Delayed calls have their own list, which RunFrame also serves.
 */
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/loop/internal/RoutineScheduler.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"

/// One running routine: the top coroutine, the innermost one now waiting, and its wait.
struct RoutineState {
    std::uint64_t id = 0;
    // Serves as the key into byOwner and may outlive the component, so ownerRef has to be checked
    // before it is dereferenced.
    const Component* owner = nullptr;
    Ref<Component> ownerRef;
    Routine::Handle root;
    // Not owned: it is either root itself or a coroutine held by the frame of the one awaiting it,
    // so destroying root ends it too.
    Routine::Handle leaf;
    WaitKind wait = WaitKind::None;
    // Read against game time for GameSeconds and unscaled time for RealSeconds; the other waits
    // ignore it.
    double wakeAt = 0.0;
    long suspendedInFrame = 0;
    std::function<bool()> until;
    bool running = false;
    bool stopped = false;

    ~RoutineState() {
        if (root) root.destroy();
    }
};

namespace {
struct DelayedCall {
    const Component* owner;
    Ref<Component> ownerRef;
    std::function<void()> call;
    double dueAt;
    long requestedInFrame;
};

struct Scheduler {
    std::vector<std::unique_ptr<RoutineState>> routines;  // in start order, stopped ones until swept
    std::vector<DelayedCall> calls;
    std::uint64_t nextId = 1;
    int busy = 0;                        // > 0 while the list is walked or a routine runs: no compaction then
    std::size_t stopped = 0;             // stopped routines still in the list
    std::vector<RoutineState*> unwound;  // stopped routines whose coroutines still exist
    // Each owner's routines (stopped ones until swept), so that stopping them all costs what
    // the owner has, not what the whole scheduler holds.
    std::unordered_map<const Component*, std::vector<RoutineState*>> byOwner;
};

// Held while routines are walked, resumed or destroyed. It is a count, so a Start from inside a
// running routine can nest.
struct Busy {
    Busy();
    ~Busy();
};

Scheduler& S() {
    static auto* scheduler = new Scheduler();  // never destroyed, see Engine.cpp
    return *scheduler;
}

void SetWait(Routine::Handle h, WaitKind kind, double wakeAt = 0.0) {
    RoutineState* state = h.promise().state;
    if (!state) return;
    state->wait = kind;
    state->wakeAt = wakeAt;
    state->suspendedInFrame = Time::frameCount();
}

// Resumes the innermost coroutine; returns false when the routine has ended (done or failed).
bool Resume(RoutineState& state) {
    // A routine in None is never due, so it is resumed again only if it records a new wait before
    // suspending.
    state.wait = WaitKind::None;
    state.running = true;
    state.leaf.resume();
    state.running = false;
    if (state.root.done()) {
        // Only a failure that reaches the outermost coroutine is logged; an inner one is rethrown
        // into its awaiter, which may catch it.
        if (state.root.promise().error) {
            try {
                std::rethrow_exception(state.root.promise().error);
            } catch (const std::exception& e) {
                Log::Error("routine of " +
                           (state.ownerRef ? state.owner->describe() : std::string("a destroyed component")) +
                           " failed: " + e.what());
            } catch (...) {
                Log::Error("routine failed with an unknown error");
            }
        }
        return false;
    }
    // A routine stopped while it was running still suspends normally, but must not be resumed.
    return !state.stopped;
}

bool Due(const RoutineState& s) {
    if (s.stopped || s.running) return false;
    if (s.wait == WaitKind::EndOfFrame || s.wait == WaitKind::None) return false;
    // A wait begun in frame 10 can end in frame 11 at the earliest, even for 0 seconds.
    if (s.suspendedInFrame >= Time::frameCount()) return false;  // waits always span a frame
    switch (s.wait) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameSeconds:
            return Time::time() + kTimeSlack >= s.wakeAt;
        case WaitKind::RealSeconds:
            return Time::unscaledTime() + kTimeSlack >= s.wakeAt;
        case WaitKind::Until:
            return s.until && s.until();
        default:
            return false;
    }
}

Busy::Busy() { ++S().busy; }
Busy::~Busy() { --S().busy; }

void MarkStopped(RoutineState& s) {
    // A second stop must not count twice or queue the same coroutine for destruction again.
    if (s.stopped) return;
    s.stopped = true;
    ++S().stopped;
    S().unwound.push_back(&s);
}

// Ends the coroutines of stopped routines at once; their records leave the list once they are
// half of it, so that stopping costs a constant on average.
void Compact() {
    Scheduler& sc = S();
    if (sc.busy > 0) return;
    {
        Busy busy;  // ending a coroutine runs its destructors, which may stop or start routines
        while (!sc.unwound.empty()) {
            std::vector<RoutineState*> ending;
            // Swapped out because destructors run below may stop more routines, which the outer
            // loop then picks up.
            ending.swap(sc.unwound);
            for (RoutineState* s : ending)
                if (s->root) std::exchange(s->root, Routine::Handle{}).destroy();
        }
    }
    // Of 10 records, 5 stopped ones stay (10 <= 10), while a sixth starts the sweep (12 > 10).
    if (sc.stopped * 2 <= sc.routines.size()) return;
    // byOwner holds raw pointers to the records, so they have to go before the records do.
    for (const auto& s : sc.routines) {
        if (!s->stopped) continue;
        if (auto it = sc.byOwner.find(s->owner); it != sc.byOwner.end()) {
            std::erase(it->second, s.get());
            if (it->second.empty()) sc.byOwner.erase(it);
        }
    }
    std::erase_if(sc.routines, [](const std::unique_ptr<RoutineState>& s) { return s->stopped; });
    sc.stopped = 0;
}

bool OwnerAlive(const RoutineState& s) { return s.ownerRef && s.owner->gameObject().activeInHierarchy(); }
}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> done) noexcept {
    promise_type& p = done.promise();
    if (p.parent) {
        // The finished inner coroutine hands the routine back to its awaiter, which continues at
        // once within the same resume. Without a parent, control returns to Resume.
        if (p.state) p.state->leaf = p.parent;
        return p.parent;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle awaiting) noexcept {
    // The child inherits the record, so waits inside it, at whatever depth, reach the same
    // RoutineState, and it becomes the leaf that the next resume enters.
    child.promise().parent = awaiting;
    child.promise().state = awaiting.promise().state;
    if (child.promise().state) child.promise().state->leaf = child;
    return child;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    SetWait(h, WaitKind::GameSeconds, Time::time() + seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    SetWait(h, WaitKind::RealSeconds, Time::unscaledTime() + seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const { SetWait(h, WaitKind::NextFrame); }
void EndOfFrame::await_suspend(Routine::Handle h) const { SetWait(h, WaitKind::EndOfFrame); }
void WaitUntil::await_suspend(Routine::Handle h) const {
    SetWait(h, WaitKind::Until);
    if (RoutineState* state = h.promise().state) state->until = condition;
}

bool RoutineHandle::running() const { return RoutineScheduler::IsRunning(id_); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.release();
    // An empty routine yields the default handle with id 0, which matches nothing because ids
    // start at 1.
    if (!handle) return {};
    auto state = std::make_unique<RoutineState>();
    state->id = S().nextId++;
    state->owner = &owner;
    state->ownerRef = &owner;
    state->root = state->leaf = handle;
    handle.promise().state = state.get();
    // Stays valid when the list grows, since the vector holds pointers and not the records
    // themselves.
    RoutineState& s = *state;
    S().routines.push_back(std::move(state));
    S().byOwner[&owner].push_back(&s);
    owner.startedRoutine_ = true;
    {
        Busy busy;
        if (!Resume(s)) MarkStopped(s);
    }
    // The id is copied first, as Compact may free the record if the routine has already ended.
    const RoutineHandle result(s.id);
    Compact();
    return result;
}

bool RoutineScheduler::IsRunning(std::uint64_t id) {
    for (const auto& s : S().routines)
        if (s->id == id) return !s->stopped;
    return false;
}

// An unknown or finished id changes nothing. A routine that stops itself runs on to its next wait,
// because Busy holds Compact off until then.
void RoutineScheduler::Stop(const RoutineHandle& handle) {
    for (auto& s : S().routines)
        if (s->id == handle.id()) MarkStopped(*s);
    Compact();
}

void RoutineScheduler::StopOwnedBy(const Component& owner) {
    // Objects going or going inactive ask this of every component; most never start a routine.
    if (!owner.startedRoutine_) return;
    auto it = S().byOwner.find(&owner);
    if (it == S().byOwner.end()) return;
    // The owner may be going: its records no longer name it (the sweep finds none to drop).
    std::vector<RoutineState*> owned = std::move(it->second);
    S().byOwner.erase(it);
    for (RoutineState* s : owned) MarkStopped(*s);
    Compact();
}

std::size_t RoutineScheduler::RunningCount() {
    return static_cast<std::size_t>(
        std::count_if(S().routines.begin(), S().routines.end(), [](const auto& s) { return !s->stopped; }));
}

void RoutineScheduler::RunFrame() {
    auto& routines = S().routines;
    {
        Busy busy;
        // Routines started while this runs are appended and wait for a later frame.
        const std::size_t count = routines.size();
        // Walked by index, because a resumed routine may start others and make the vector
        // reallocate.
        for (std::size_t i = 0; i < count; ++i) {
            RoutineState* s = routines[i].get();
            if (!Due(*s)) continue;
            if (!OwnerAlive(*s)) {
                MarkStopped(*s);
                continue;
            }
            if (!Resume(*s)) MarkStopped(*s);
        }
    }
    Compact();

    auto& calls = S().calls;
    // Due calls are moved out before any runs, so a call can use Invoke without disturbing the
    // walk. An owner destroyed by an earlier call is skipped below.
    std::vector<DelayedCall> due;
    for (auto it = calls.begin(); it != calls.end();) {
        if (it->requestedInFrame < Time::frameCount() && Time::time() + kTimeSlack >= it->dueAt) {
            due.push_back(std::move(*it));
            it = calls.erase(it);
        } else {
            ++it;
        }
    }
    for (DelayedCall& call : due) {
        if (!call.ownerRef) continue;
        Engine::Guard(call.owner, "delayed call", call.call);
    }
}

// There is no frame check, so a wait begun earlier in the same frame ends here. A routine that
// waits for EndOfFrame again goes on at the next call, as each record is visited once.
void RoutineScheduler::RunEndOfFrame() {
    auto& routines = S().routines;
    {
        Busy busy;
        const std::size_t count = routines.size();
        for (std::size_t i = 0; i < count; ++i) {
            RoutineState* s = routines[i].get();
            if (s->stopped || s->running || s->wait != WaitKind::EndOfFrame) continue;
            if (!OwnerAlive(*s)) {
                MarkStopped(*s);
                continue;
            }
            if (!Resume(*s)) MarkStopped(*s);
        }
    }
    Compact();
}

void RoutineScheduler::Invoke(Component& owner, std::function<void()> call, float seconds) {
    S().calls.push_back({&owner, Ref<Component>(&owner), std::move(call), Time::time() + seconds, Time::frameCount()});
}

void RoutineScheduler::CancelInvokesOf(const Component& owner) {
    std::erase_if(S().calls, [&](const DelayedCall& c) { return c.owner == &owner; });
}

// nextId is left to count on, so a handle from before the reset never matches a later routine.
void RoutineScheduler::Reset() {
    S().busy = 0;
    S().routines.clear();
    S().calls.clear();
    S().byOwner.clear();
    S().unwound.clear();
    S().stopped = 0;
}
