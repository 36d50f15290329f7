#pragma once
#include <cstddef>
#include <vector>

/// Where a listed item is in its LiveList. Each listed kind holds one as `livePlace_` (and makes
/// LiveList a friend): removing an item then touches only the item and its entry.
struct LivePlace {
    static constexpr std::size_t kNone = ~std::size_t(0);
    std::size_t at = kNone;
};

/// The enabled instances of one component kind, kept by the components themselves (added in
/// OnEnable, removed in OnDisable), so a backend can visit them each frame without searching
/// the scene or allocating. Pointers are valid until the end of the current frame's work.
///
/// The list keeps the order items were added in (creation order decides which camera is main).
/// A removal leaves a hole that the next All() sweeps out, so a scene's teardown costs its
/// size, not its size squared; All() never shows a hole.
template <class T>
class LiveList {
public:
    static const std::vector<T*>& All() {
        State& s = state();
        if (s.holes > 0) Sweep(s);
        return s.items;
    }
    /// Lists an item once.
    static void Add(T* item) {
        State& s = state();
        if (item->livePlace_.at != LivePlace::kNone) return;
        item->livePlace_.at = s.items.size();
        s.items.push_back(item);
    }
    static void Remove(T* item) {
        State& s = state();
        const std::size_t at = item->livePlace_.at;
        if (at == LivePlace::kNone) return;
        item->livePlace_.at = LivePlace::kNone;
        if (at + 1 == s.items.size()) {
            s.items.pop_back();
        } else {
            s.items[at] = nullptr;
            ++s.holes;
        }
    }

private:
    struct State {
        std::vector<T*> items;  // with holes until the next All()
        std::size_t holes = 0;
    };
    static State& state() {
        static State s;
        return s;
    }
    static void Sweep(State& s) {
        std::size_t out = 0;
        for (std::size_t i = 0; i < s.items.size(); ++i) {
            T* item = s.items[i];
            if (!item) continue;
            if (i != out) item->livePlace_.at = out;
            s.items[out++] = item;
        }
        s.items.resize(out);
        s.holes = 0;
    }
};
