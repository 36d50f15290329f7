#pragma once
#include <functional>
#include <vector>

/// A button's click callback list. Listeners made with the object (persistent, as if set in
/// the editor) survive RemoveAllListeners; those added at run time do not.
class ClickEvent {
public:
    using Listener = std::function<void()>;

    /// Adds a run-time listener; the id removes it.
    int AddListener(Listener listener) { return Add(std::move(listener), false); }
    /// Adds a listener that RemoveAllListeners keeps.
    int AddPersistentListener(Listener listener) { return Add(std::move(listener), true); }
    void RemoveListener(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    /// Removes every run-time listener; persistent ones stay.
    void RemoveAllListeners() {
        std::erase_if(entries_, [](const Entry& e) { return !e.persistent; });
    }
    /// Calls the listeners in the order they were added, on the list as it was when the call began.
    void Invoke() {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) e.listener();
    }
    int listenerCount() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        int id;
        Listener listener;
        bool persistent;
    };
    int Add(Listener listener, bool persistent) {
        entries_.push_back({nextId_, std::move(listener), persistent});
        return nextId_++;
    }
    std::vector<Entry> entries_;
    int nextId_ = 1;
};
