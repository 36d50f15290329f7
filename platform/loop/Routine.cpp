#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/PoisonMemory.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/loop/internal/BorrowedVector.h"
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
    /// As new, for reuse; its coroutine has ended.
    void Clear() {
        id = 0;
        owner = nullptr;
        ownerRef = nullptr;
        root = leaf = {};
        wait = WaitKind::None;
        wakeAt = 0.0;
        suspendedInFrame = 0;
        until = nullptr;
        running = stopped = false;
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

using OwnerMap = std::unordered_map<const Component*, std::vector<RoutineState*>>;

struct Scheduler {
    Scheduler();
    std::vector<std::unique_ptr<RoutineState>> routines;  // in start order, stopped ones until swept
    std::vector<DelayedCall> calls;
    std::uint64_t nextId = 1;
    int busy = 0;                        // > 0 while the list is walked or a routine runs: no compaction then
    std::size_t stopped = 0;             // stopped routines still in the list
    std::vector<RoutineState*> unwound;  // stopped routines whose coroutines still exist
    // Each owner's routines (stopped ones until swept), so that stopping them all costs what
    // the owner has, not what the whole scheduler holds.
    OwnerMap byOwner;
    // Kept for reuse, so that starting and ending routines in play allocates nothing: records
    // of swept routines, the map's nodes (each with its list's room), and working lists.
    std::vector<std::unique_ptr<RoutineState>> spareStates;
    std::vector<OwnerMap::node_type> spareOwners;
    std::vector<RoutineState*> spareEnding;
    std::vector<DelayedCall> spareDue;

    OwnerMap::iterator OwnerEntry(const Component& owner);
    void Recycle(OwnerMap::iterator entry);
    std::unique_ptr<RoutineState> NewState();
};

// Room for the routines and delayed calls a scene keeps going at once; past it, lists grow.
constexpr std::size_t kRoom = 256;

Scheduler::Scheduler() {
    // Every ball keeps a routine going, and stopped ones stay listed until half are stopped.
    routines.reserve(4 * kRoom);
    calls.reserve(kRoom);
    unwound.reserve(kRoom);
    byOwner.reserve(kRoom);
    spareStates.reserve(kRoom);
    // Records made before they are needed: routines started before the first sweep (a gate's,
    // the first pops) need not allocate theirs.
    while (spareStates.size() < kRoom / 4) spareStates.push_back(std::make_unique<RoutineState>());
    // Likewise owners' entries, each with room for a few routines; their keys are set on use.
    for (std::uintptr_t key = 1; spareOwners.size() < kRoom / 4; ++key) {
        auto entry = byOwner.emplace(reinterpret_cast<const Component*>(key), std::vector<RoutineState*>{}).first;
        entry->second.reserve(4);
        spareOwners.push_back(byOwner.extract(entry));
    }
    spareOwners.reserve(kRoom);
    spareEnding.reserve(kRoom);
    spareDue.reserve(kRoom);
}

OwnerMap::iterator Scheduler::OwnerEntry(const Component& owner) {
    if (auto it = byOwner.find(&owner); it != byOwner.end()) return it;
    if (spareOwners.empty()) return byOwner.emplace(&owner, std::vector<RoutineState*>{}).first;
    OwnerMap::node_type node = std::move(spareOwners.back());
    spareOwners.pop_back();
    node.key() = &owner;
    node.mapped().clear();
    return byOwner.insert(std::move(node)).position;
}

void Scheduler::Recycle(OwnerMap::iterator entry) {
    OwnerMap::node_type node = byOwner.extract(entry);
    if (spareOwners.size() < spareOwners.capacity()) spareOwners.push_back(std::move(node));
}

std::unique_ptr<RoutineState> Scheduler::NewState() {
    if (spareStates.empty()) return std::make_unique<RoutineState>();
    std::unique_ptr<RoutineState> state = std::move(spareStates.back());
    spareStates.pop_back();
    return state;
}

// Coroutine frames by size class (64 bytes apart, up to 2 KB), each class a list of free
// frames. A frame that ends goes back on its list and is never given back to the heap: a game
// starts the same few kinds of routine over and over.
class FramePool {
public:
    static FramePool& Get() {
        static auto* pool = new FramePool();  // never destroyed: frames may end at exit
        return *pool;
    }
    FramePool() {
        for (std::vector<void*>& list : free_) list.reserve(4 * kFramesPerFill);
    }
    void* Allocate(std::size_t size) {
        const std::size_t cls = ClassOf(size);
        if (cls >= kClasses) return ::operator new(size);
        std::vector<void*>& list = free_[cls];
        if (list.empty()) Fill(cls);
        void* frame = list.back();
        list.pop_back();
        poison_memory::Unpoison(frame, SizeOf(cls));
        return frame;
    }
    void Release(void* frame, std::size_t size) noexcept {
        const std::size_t cls = ClassOf(size);
        if (cls >= kClasses) return ::operator delete(frame);
        // Poisoned while it waits: a frame used after its routine ended is still caught.
        poison_memory::Poison(frame, SizeOf(cls));
        free_[cls].push_back(frame);
    }

private:
    static constexpr std::size_t kStep = 64, kClasses = 32, kFramesPerFill = 8;
    static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }
    static std::size_t SizeOf(std::size_t cls) { return (cls + 1) * kStep; }
    // A class's first frame brings a few more of its size: the next ones of a burst (a gate's
    // balls, a row of pops) come free.
    void Fill(std::size_t cls) {
        for (std::size_t i = 0; i < kFramesPerFill; ++i) Release(::operator new(SizeOf(cls)), SizeOf(cls));
    }
    std::vector<void*> free_[kClasses];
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
            engine_internal::BorrowedVector<RoutineState*> ending(sc.spareEnding);
            ending->swap(sc.unwound);
            for (RoutineState* s : *ending)
                if (s->root) std::exchange(s->root, Routine::Handle{}).destroy();
        }
    }
    if (sc.stopped * 2 <= sc.routines.size()) return;
    for (auto& s : sc.routines) {
        if (!s->stopped) continue;
        if (auto it = sc.byOwner.find(s->owner); it != sc.byOwner.end()) {
            std::erase(it->second, s.get());
            if (it->second.empty()) sc.Recycle(it);
        }
        // Its coroutine has ended (above); the record waits, cleared, for the next routine.
        if (sc.spareStates.size() < sc.spareStates.capacity()) {
            s->Clear();
            sc.spareStates.push_back(std::move(s));
        }
    }
    std::erase_if(sc.routines, [](const std::unique_ptr<RoutineState>& s) { return !s || s->stopped; });
    sc.stopped = 0;
}

bool OwnerAlive(const RoutineState& s) { return s.ownerRef && s.owner->gameObject().activeInHierarchy(); }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return FramePool::Get().Allocate(size); }
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    FramePool::Get().Release(frame, size);
}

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
    if (!handle) return {};
    auto state = S().NewState();
    state->id = S().nextId++;
    state->owner = &owner;
    state->ownerRef = &owner;
    state->root = state->leaf = handle;
    handle.promise().state = state.get();
    RoutineState& s = *state;
    S().routines.push_back(std::move(state));
    S().OwnerEntry(owner)->second.push_back(&s);
    owner.startedRoutine_ = true;
    {
        Busy busy;
        if (!Resume(s)) MarkStopped(s);
    }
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
    for (RoutineState* s : it->second) MarkStopped(*s);  // calls no routine: the list stays put
    S().Recycle(it);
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
    engine_internal::BorrowedVector<DelayedCall> due(S().spareDue);
    for (auto it = calls.begin(); it != calls.end();) {
        if (it->requestedInFrame < Time::frameCount() && Time::time() + kTimeSlack >= it->dueAt) {
            due->push_back(std::move(*it));
            it = calls.erase(it);
        } else {
            ++it;
        }
    }
    for (DelayedCall& call : *due) {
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
