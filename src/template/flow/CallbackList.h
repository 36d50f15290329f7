#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

/// Shared by every callback list: raises in progress keep the handler arrays they read alive,
/// so arrays replaced during a raise are freed only when the outermost raise has finished.
namespace callback_detail {
inline int raiseDepth = 0;           // raises in progress (all on the main thread)
inline bool retiredPending = false;  // arrays wait to be freed after the outermost raise
/// Frees `block` now, or after the outermost raise in progress.
void Retire(void* block) noexcept;
void FreeRetired() noexcept;

struct RaiseScope {
    RaiseScope() noexcept { ++raiseDepth; }
    ~RaiseScope() {
        if (--raiseDepth == 0 && retiredPending) FreeRetired();
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;
};
}  // namespace callback_detail

/// An ordered list of handlers called by Raise, on the main thread. A raise works on the list as
/// it was when it started: a handler removed by an earlier handler of the same raise still runs
/// in it, one added during a raise first runs in the next. Raise allocates nothing; Add and
/// Remove cost a constant on average (a hash index finds the entry, removed entries are swept
/// out between raises), so a scene's teardown of its handlers is linear. Handlers run in the
/// order they were added.
template <class... Args>
class CallbackList {
public:
    /// A (target, operation) pair; two handlers are equal when both are the same.
    struct Handler {
        void* target = nullptr;
        void (*invoke)(void*, Args...) = nullptr;

        /// Handler calling `Method` on `object`.
        template <auto Method, class T>
        static Handler Of(T* object) {
            return {static_cast<void*>(object), [](void* t, Args... args) { (static_cast<T*>(t)->*Method)(args...); }};
        }
        /// Handler calling a free function.
        template <void (*Function)(Args...)>
        static Handler Of() {
            return {nullptr, [](void*, Args... args) { Function(args...); }};
        }
        /// Handler calling a function object that the caller keeps alive while it is listed.
        template <class F>
        static Handler Bind(F& functor) {
            return {static_cast<void*>(&functor), [](void* t, Args... args) { (*static_cast<F*>(t))(args...); }};
        }
        friend bool operator==(const Handler& a, const Handler& b) {
            return a.target == b.target && a.invoke == b.invoke;
        }
    };

    constexpr CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;
    ~CallbackList() {
        callback_detail::Retire(items_);
        ::operator delete(entries_);
        ::operator delete(slots_);
    }

    /// Appends a handler; one already listed is listed twice and runs twice. A handler without
    /// an operation is not listed.
    void Add(Handler handler) {
        if (!handler.invoke) return;
        if (size_ == capacity_ && removed_ > 0 && raising_ == 0) Compact();
        if (size_ == capacity_) GrowEntries();
        if ((indexed_ + 1) * 2 > slotCount_) GrowIndex();
        const std::uint32_t at = size_++;
        items_[at] = handler;
        Slot& slot = slots_[Find(handler)];
        entries_[at] = Entry{0, slot.handler.invoke ? slot.last : kNone};
        if (!slot.handler.invoke) {
            slot.handler = handler;
            ++indexed_;
        }
        slot.last = at;
    }
    /// Removes the last entry equal to `handler`; does nothing when there is none.
    void Remove(Handler handler) {
        if (!handler.invoke || slotCount_ == 0) return;
        const std::uint32_t s = Find(handler);
        if (!slots_[s].handler.invoke) return;
        Entry& entry = entries_[slots_[s].last];
        entry.removedAt = ++removals_;
        ++removed_;
        if (entry.previous == kNone) {
            EraseSlot(s);
        } else {
            slots_[s].last = entry.previous;
        }
        if (raising_ == 0 && removed_ * 2 > size_) Compact();
    }

    template <auto Method, class T>
    void Add(T* object) {
        Add(Handler::template Of<Method>(object));
    }
    template <auto Method, class T>
    void Remove(T* object) {
        Remove(Handler::template Of<Method>(object));
    }

    /// Calls every handler of the list as it is now. A handler that throws ends the raise and
    /// the failure passes to the caller.
    void Raise(Args... args) {
        if (removed_ > 0 && raising_ == 0) Compact();
        const std::uint32_t n = size_;
        if (n == 0) return;
        // Entries appended during the raise lie past n; a growing list retires this array
        // instead of freeing it, so it stays as it is until the raise ends.
        const Handler* h = items_;
        callback_detail::RaiseScope scope;
        Raising raising(raising_);
        if (removed_ == 0) {
            for (std::uint32_t i = 0; i < n; ++i) h[i].invoke(h[i].target, args...);
            return;
        }
        // Only inside a raise of this same list can entries removed before this raise still be
        // in the array (nothing is swept out then); they are skipped.
        const std::uint64_t started = removals_;
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint64_t removedAt = entries_[i].removedAt;
            if (removedAt == 0 || removedAt > started) h[i].invoke(h[i].target, args...);
        }
    }

    std::size_t Count() const { return size_ - removed_; }
    bool Empty() const { return Count() == 0; }
    /// Whether `handler` is listed at least once.
    bool Contains(Handler handler) const {
        return handler.invoke && slotCount_ > 0 && slots_[Find(handler)].handler.invoke;
    }

private:
    static constexpr std::uint32_t kNone = ~0u;
    static_assert(std::is_trivially_copyable_v<Handler>);

    struct Entry {
        std::uint64_t removedAt;  // 0 while listed, else the count of removals when it went
        std::uint32_t previous;   // the listed entry equal to this one before it, or kNone
    };
    // Index from a handler to its last listed entry; an empty slot has no operation.
    struct Slot {
        Handler handler;
        std::uint32_t last;
    };
    struct Raising {
        int& depth;
        explicit Raising(int& d) noexcept : depth(d) { ++depth; }
        ~Raising() { --depth; }
        Raising(const Raising&) = delete;
        Raising& operator=(const Raising&) = delete;
    };

    static std::size_t Hash(const Handler& h) {
        std::uint64_t x = reinterpret_cast<std::uintptr_t>(h.target) * 0x9E3779B97F4A7C15ull;
        x ^= reinterpret_cast<std::uintptr_t>(h.invoke) + 0x632BE59BD9B4E019ull + (x << 6) + (x >> 2);
        x ^= x >> 31;
        x *= 0xBF58476D1CE4E5B9ull;
        return static_cast<std::size_t>(x ^ (x >> 29));
    }
    // The slot of `h`, or the empty one where it would go (the index is never full).
    std::uint32_t Find(const Handler& h) const {
        const std::uint32_t mask = slotCount_ - 1;
        for (std::uint32_t i = static_cast<std::uint32_t>(Hash(h)) & mask;; i = (i + 1) & mask)
            if (!slots_[i].handler.invoke || slots_[i].handler == h) return i;
    }
    // Linear-probing removal: later slots of the same run move back into the hole.
    void EraseSlot(std::uint32_t hole) {
        const std::uint32_t mask = slotCount_ - 1;
        for (std::uint32_t j = (hole + 1) & mask; slots_[j].handler.invoke; j = (j + 1) & mask) {
            const std::uint32_t home = static_cast<std::uint32_t>(Hash(slots_[j].handler)) & mask;
            // Slot j may fill the hole when its home does not lie cyclically in (hole, j].
            const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
            if (stays) continue;
            slots_[hole] = slots_[j];
            hole = j;
        }
        slots_[hole] = Slot{};
        --indexed_;
    }
    void GrowEntries() {
        const std::uint32_t capacity = capacity_ ? capacity_ * 2 : 4;
        auto* items = static_cast<Handler*>(::operator new(sizeof(Handler) * capacity));
        auto* entries = static_cast<Entry*>(::operator new(sizeof(Entry) * capacity));
        if (size_ > 0) {
            std::memcpy(static_cast<void*>(items), items_, sizeof(Handler) * size_);
            std::memcpy(static_cast<void*>(entries), entries_, sizeof(Entry) * size_);
        }
        callback_detail::Retire(items_);  // a raise in progress may still read it
        ::operator delete(entries_);
        items_ = items;
        entries_ = entries;
        capacity_ = capacity;
    }
    void GrowIndex() {
        Slot* old = slots_;
        const std::uint32_t oldCount = slotCount_;
        AllocateIndex(slotCount_ ? slotCount_ * 2 : 8);
        for (std::uint32_t i = 0; i < oldCount; ++i)
            if (old[i].handler.invoke) slots_[Find(old[i].handler)] = old[i];
        ::operator delete(old);
    }
    void AllocateIndex(std::uint32_t count) {
        slots_ = static_cast<Slot*>(::operator new(sizeof(Slot) * count));
        for (std::uint32_t i = 0; i < count; ++i) new (slots_ + i) Slot{};
        slotCount_ = count;
    }
    // Sweeps removed entries out (never while this list is being raised) and rebuilds the index.
    void Compact() {
        std::uint32_t out = 0;
        for (std::uint32_t i = 0; i < size_; ++i)
            if (entries_[i].removedAt == 0) items_[out++] = items_[i];
        size_ = out;
        removed_ = 0;
        for (std::uint32_t i = 0; i < slotCount_; ++i) slots_[i] = Slot{};
        indexed_ = 0;
        for (std::uint32_t i = 0; i < size_; ++i) {
            Slot& slot = slots_[Find(items_[i])];
            entries_[i] = Entry{0, slot.handler.invoke ? slot.last : kNone};
            if (!slot.handler.invoke) {
                slot.handler = items_[i];
                ++indexed_;
            }
            slot.last = i;
        }
    }

    Handler* items_ = nullptr;  // [0, size_) in the order added, removed ones until swept out
    Entry* entries_ = nullptr;  // parallel to items_
    std::uint32_t size_ = 0, capacity_ = 0, removed_ = 0;
    std::uint64_t removals_ = 0;
    Slot* slots_ = nullptr;  // a power of two in number, at most half of them used
    std::uint32_t slotCount_ = 0, indexed_ = 0;
    int raising_ = 0;  // raises of this list in progress
};
