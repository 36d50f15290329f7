#pragma once
#include <algorithm>
#include <vector>

/// The enabled instances of one component kind, kept by the components themselves (added in
/// OnEnable, removed in OnDisable), so a backend can visit them each frame without searching
/// the scene or allocating. Pointers are valid until the end of the current frame's work.
template <class T>
class LiveList {
public:
    static const std::vector<T*>& All() { return list(); }
    static void Add(T* item) {
        auto& l = list();
        if (std::find(l.begin(), l.end(), item) == l.end()) l.push_back(item);
    }
    /// Keeps the order of the others (creation order decides which camera is main). Add lists
    /// an item once, so the search stops at the first.
    static void Remove(T* item) {
        auto& l = list();
        if (auto it = std::find(l.begin(), l.end(), item); it != l.end()) l.erase(it);
    }

private:
    static std::vector<T*>& list() {
        static std::vector<T*> items;
        return items;
    }
};
