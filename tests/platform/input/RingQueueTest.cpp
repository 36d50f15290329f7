#include "platform/input/internal/RingQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<int> Drain(RingQueue<int>& queue) {
    std::vector<int> out;
    while (!queue.empty()) {
        out.push_back(queue.front());
        queue.pop_front();
    }
    return out;
}
}  // namespace

// Events keep their order whether the ring has wrapped round its end, grown while wrapped, or
// had one put back at its front (an event that waits for the next frame).
TEST(RingQueue, KeepsTheOrderAcrossWrappingGrowingAndPuttingBack) {
    RingQueue<int> queue(4);
    for (int i = 1; i <= 3; ++i) queue.push_back(i);
    queue.pop_front();
    queue.pop_front();  // the head is now past the start: the next pushes wrap
    for (int i = 4; i <= 9; ++i) queue.push_back(i);
    EXPECT_GE(queue.capacity(), 7u);
    queue.push_front(2);
    EXPECT_EQ(Drain(queue), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));

    queue.push_front(1);  // at the front of an empty ring: before the storage's start
    queue.push_back(2);
    EXPECT_EQ(Drain(queue), (std::vector<int>{1, 2}));
}
