#pragma once
#include <atomic>
#include <cstddef>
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

/// An ordered list of handlers called by Raise. Add and Remove never change the list in place:
/// each builds a new array and publishes it with compare-and-swap, so a raise works on the
/// array it read (one load) to the end, allocates nothing, and sees changes made by its own
/// handlers only in later raises. Handlers run in the order they were added.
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

    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;
    ~CallbackList() { ::operator delete(const_cast<Array*>(list_.load())); }

    /// Appends a handler; one already listed is listed twice and runs twice.
    void Add(Handler handler) {
        Publish([&](const Array* old) { return WithAdded(old, handler); });
    }
    /// Removes the last entry equal to `handler`; does nothing when there is none.
    void Remove(Handler handler) {
        Publish([&](const Array* old) { return WithRemoved(old, handler); });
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
    void Raise(Args... args) const {
        const Array* array = list_.load(std::memory_order_acquire);
        if (!array) return;
        callback_detail::RaiseScope scope;
        const Handler* h = array->items();
        for (std::size_t i = 0, n = array->count; i < n; ++i) h[i].invoke(h[i].target, args...);
    }

    std::size_t Count() const {
        const Array* array = list_.load(std::memory_order_acquire);
        return array ? array->count : 0;
    }
    bool Empty() const { return Count() == 0; }
    /// Whether `handler` is listed at least once.
    bool Contains(Handler handler) const {
        const Array* array = list_.load(std::memory_order_acquire);
        if (!array) return false;
        for (std::size_t i = 0; i < array->count; ++i)
            if (array->items()[i] == handler) return true;
        return false;
    }

private:
    // Immutable once published; an empty list is a null pointer.
    // The handlers follow the header in the same allocation.
    struct alignas(Handler) Array {
        std::size_t count;
        Handler* items() { return reinterpret_cast<Handler*>(this + 1); }
        const Handler* items() const { return reinterpret_cast<const Handler*>(this + 1); }
    };
    static_assert(std::is_trivially_copyable_v<Handler>);

    static Array* Allocate(std::size_t count) {
        void* block = ::operator new(sizeof(Array) + sizeof(Handler) * count);
        auto* array = new (block) Array{count};
        for (std::size_t i = 0; i < count; ++i) new (array->items() + i) Handler{};
        return array;
    }

    static Array* WithAdded(const Array* old, const Handler& handler) {
        const std::size_t n = old ? old->count : 0;
        Array* fresh = Allocate(n + 1);
        for (std::size_t i = 0; i < n; ++i) fresh->items()[i] = old->items()[i];
        fresh->items()[n] = handler;
        return fresh;
    }

    // Returns `old` itself when the handler is not listed (nothing to publish).
    static const Array* WithRemoved(const Array* old, const Handler& handler) {
        if (!old) return old;
        std::size_t last = old->count;
        for (std::size_t i = old->count; i-- > 0;)
            if (old->items()[i] == handler) {
                last = i;
                break;
            }
        if (last == old->count) return old;
        if (old->count == 1) return nullptr;
        Array* fresh = Allocate(old->count - 1);
        for (std::size_t i = 0, j = 0; i < old->count; ++i)
            if (i != last) fresh->items()[j++] = old->items()[i];
        return fresh;
    }

    template <class Build>
    void Publish(Build build) {
        const Array* old = list_.load(std::memory_order_acquire);
        for (;;) {
            const Array* fresh = build(old);
            if (fresh == old) return;  // nothing changed
            if (list_.compare_exchange_weak(old, fresh, std::memory_order_acq_rel, std::memory_order_acquire)) {
                callback_detail::Retire(const_cast<Array*>(old));
                return;
            }
            ::operator delete(const_cast<Array*>(fresh));  // another change came first: rebuild
        }
    }

    std::atomic<const Array*> list_{nullptr};
};
