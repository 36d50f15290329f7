#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

/// Using an empty reference: the target was never set or has been destroyed. The engine catches
/// it at the callback boundary and logs it with the object and component that failed.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Base of everything a handle can point at: scene objects, components and data assets.
/// Each live object holds a slot in the object table; destroying it frees the slot with a new
/// generation, so every handle to it reads as empty from then on.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    /// A number unique to this object for the whole run.
    std::uint64_t instanceId() const { return (std::uint64_t(generation_) << 32) | slot_; }

    /// Readable description for error messages ("Ball (3)" or "Balls on 'Ball (3)'").
    virtual std::string describe() const { return "'" + name_ + "'"; }

private:
    template <class T>
    friend class Ref;
    friend class ObjectTable;
    std::string name_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

/// The table behind handles: slot -> live object of the current generation.
class ObjectTable {
public:
    /// The object in `slot` if it still has generation `generation`, else null.
    static Object* Find(std::uint32_t slot, std::uint32_t generation) {
        // Every handle read comes here: inline, on a view of the table that needs no set-up.
        if (slot >= size_) return nullptr;
        const Slot& s = slots_[slot];
        return s.generation == generation ? s.object : nullptr;
    }
    /// Number of live objects (for tests and leak checks).
    static std::size_t LiveCount();

    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };

private:
    friend class Object;
    static void Add(Object& object);
    static void Remove(Object& object);
    // The table's storage as Add last left it; empty (all zero) before the first object.
    static inline const Slot* slots_ = nullptr;
    static inline std::uint32_t size_ = 0;
};

/// A handle to an object that reads as empty once the object has been destroyed.
/// `->` and `*` on an empty handle throw MissingReferenceError; test with `if (ref)`.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Set(target); }
    Ref(T& target) { Set(&target); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) {
        Set(other.get());
    }

    /// The target, or null when it has gone.
    T* get() const {
        if (slot_ == 0) return nullptr;
        Object* found = ObjectTable::Find(slot_, generation_);
        return found ? static_cast<T*>(found) : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }

    /// The target; throws MissingReferenceError when it has gone.
    T& Require() const {
        T* target = get();
        if (!target) {
            throw MissingReferenceError(slot_ == 0 ? "reference not set" : "the referenced object has been destroyed");
        }
        return *target;
    }

    /// Equal when both name the same object or both are empty (a destroyed target counts as empty).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    void reset() { slot_ = generation_ = 0; }
    /// The instance id of the object this names, also once it has been destroyed; 0 when unset.
    std::uint64_t instanceId() const { return (std::uint64_t(generation_) << 32) | slot_; }
    /// Whether this names `target`, an object that exists (as `get() == &target`, without the
    /// lookup).
    bool Names(const T& target) const {
        const Object& object = target;
        return slot_ != 0 && slot_ == object.slot_ && generation_ == object.generation_;
    }

private:
    template <class U>
    friend class Ref;
    void Set(T* target) {
        if (!target) return;
        const Object* object = target;
        slot_ = object->slot_;
        generation_ = object->generation_;
    }
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};
