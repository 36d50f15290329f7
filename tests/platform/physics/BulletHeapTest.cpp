// Bullet's memory from our own free lists: every size and alignment gets all the bytes it asked
// for (AddressSanitizer catches a class one step too small), and a block freed and handed out
// again is usable (it is poisoned only while it waits).
#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/physics/backend/BulletHeap.h"

TEST(BulletHeap, EverySizeGetsItsBytesAlignedAndAReusedBlockIsUsable) {
    bullet_heap::Install();
    // Class edges: the 16-byte steps, the change to 64-byte steps, the largest class, past it.
    const std::size_t sizes[] = {1, 15, 16, 17, 511, 512, 513, 576, 577, 4095, 4096, 4097, 20000};
    for (const int alignment : {16, 64}) {
        for (const std::size_t size : sizes) {
            SCOPED_TRACE(testing::Message() << size << " bytes aligned to " << alignment);
            void* first = btAlignedAlloc(size, alignment);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % alignment, 0u);
            std::memset(first, 0xAB, size);
            btAlignedFree(first);

            void* again = btAlignedAlloc(size, alignment);
            ASSERT_NE(again, nullptr);
            std::memset(again, 0xCD, size);  // poisoned while it waited, usable again now
            btAlignedFree(again);
        }
    }
}
