#pragma once
#include <cstddef>
#include <vector>

/// A queue that keeps its events in one ring of storage, taken when it is made: pushing and
/// popping at either end allocates nothing until more than its capacity wait at once, and then
/// the ring doubles (nothing queued is dropped). A std::deque takes a new block every few
/// dozen pushes, however short the queue stays.
template <class T>
class RingQueue {
public:
    explicit RingQueue(std::size_t capacity = 256) : slots_(capacity > 0 ? capacity : 1) {}

    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return slots_.size(); }

    const T& front() const { return slots_[head_]; }

    void push_back(const T& value) {
        if (size_ == slots_.size()) Grow();
        slots_[(head_ + size_) % slots_.size()] = value;
        ++size_;
    }
    void push_front(const T& value) {
        if (size_ == slots_.size()) Grow();
        head_ = (head_ + slots_.size() - 1) % slots_.size();
        slots_[head_] = value;
        ++size_;
    }
    void pop_front() {
        head_ = (head_ + 1) % slots_.size();
        --size_;
    }
    /// Empties the queue and keeps its storage.
    void clear() { head_ = size_ = 0; }

private:
    void Grow() {
        std::vector<T> larger(slots_.size() * 2);
        for (std::size_t i = 0; i < size_; ++i) larger[i] = slots_[(head_ + i) % slots_.size()];
        slots_.swap(larger);
        head_ = 0;
    }

    std::vector<T> slots_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};
