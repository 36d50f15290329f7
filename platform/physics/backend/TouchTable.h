#pragma once
#ifndef BALLCHAIN_ENGINE_INTERNALS
#error \
    "platform/physics/backend/TouchTable.h is internal to the engine: only platform/ code, its tests and benchmarks may include it; game code uses the public headers of platform/physics/"
#endif
// Engine-internal: the set of collider pairs touching in one physics step.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct ColliderState;

/// A set of ordered collider pairs. Open addressing in one array that is cleared by stamping a
/// new generation, so once it has grown to the most pairs a level has, filling and clearing it
/// on every step allocates nothing.
class TouchTable {
public:
    struct Key {
        const ColliderState* a = nullptr;
        const ColliderState* b = nullptr;
        friend bool operator==(const Key&, const Key&) = default;
    };

    /// Adds `key`; returns false when it was there already.
    bool Insert(const Key& key) {
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        Slot& slot = slots_[Probe(slots_, stamp_, key)];
        if (slot.stamp == stamp_) return false;
        slot = Slot{key, stamp_};
        ++count_;
        return true;
    }
    bool Contains(const Key& key) const {
        return !slots_.empty() && slots_[Probe(slots_, stamp_, key)].stamp == stamp_;
    }
    std::size_t size() const { return count_; }
    /// Forgets every pair and keeps the room.
    void Clear() {
        count_ = 0;
        if (++stamp_ != 0) return;
        for (Slot& s : slots_) s.stamp = 0;  // the stamp wrapped: no old slot may read as live
        stamp_ = 1;
    }
    void swap(TouchTable& other) noexcept {
        slots_.swap(other.slots_);
        std::swap(count_, other.count_);
        std::swap(stamp_, other.stamp_);
    }

private:
    struct Slot {
        Key key;
        std::uint32_t stamp = 0;  // live when equal to the table's stamp
    };

    static std::size_t Hash(const Key& k) {
        std::uint64_t h = std::uint64_t(reinterpret_cast<std::uintptr_t>(k.a)) * 0x9E3779B97F4A7C15ull;
        h ^= std::uint64_t(reinterpret_cast<std::uintptr_t>(k.b)) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ull;
        return std::size_t(h ^ (h >> 29));
    }
    // The slot holding `key`, or the free one where it would go (the table is never full).
    static std::size_t Probe(const std::vector<Slot>& slots, std::uint32_t stamp, const Key& key) {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask)
            if (slots[i].stamp != stamp || slots[i].key == key) return i;
    }
    void Grow() {
        std::vector<Slot> bigger(slots_.empty() ? 64 : slots_.size() * 2);
        for (const Slot& s : slots_)
            if (s.stamp == stamp_) bigger[Probe(bigger, 1, s.key)] = Slot{s.key, 1};
        slots_.swap(bigger);
        stamp_ = 1;
    }

    std::vector<Slot> slots_;  // empty, or a power of two in size and at most half full
    std::size_t count_ = 0;
    std::uint32_t stamp_ = 1;
};
