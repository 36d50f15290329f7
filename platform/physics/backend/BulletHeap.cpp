#include "platform/physics/backend/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {
// Each block starts with a header naming its class; the caller's memory follows, 16-aligned
// as malloc's. Classes are 64 bytes apart up to 4 KB; a larger block comes straight from the
// heap and goes straight back.
constexpr std::size_t kHeader = 16, kStep = 64, kClasses = 64;
constexpr std::uint32_t kLarge = 0xFFFFFFFFu;

std::size_t ClassSize(std::size_t cls) { return (cls + 1) * kStep; }

// Under AddressSanitizer a waiting block is marked unusable, so that Bullet memory used after
// it was freed is still caught. (The lists live outside the blocks: the leak checker reads no
// pointer out of poisoned memory.)
#if defined(__SANITIZE_ADDRESS__)
void Poison(void* at, std::size_t size) { ASAN_POISON_MEMORY_REGION(at, size); }
void Unpoison(void* at, std::size_t size) { ASAN_UNPOISON_MEMORY_REGION(at, size); }
#else
void Poison(void*, std::size_t) {}
void Unpoison(void*, std::size_t) {}
#endif

struct Heap {
    Heap() {
        for (std::vector<char*>& list : free) list.reserve(64);
    }
    std::mutex lock;  // scenes may be built on a loading thread
    std::vector<char*> free[kClasses];
};

Heap& H() {
    static auto* heap = new Heap();  // never destroyed: Bullet objects may go at exit
    return *heap;
}

void* Allocate(std::size_t size) {
    const std::size_t cls = size == 0 ? 0 : (size - 1) / kStep;
    char* block = nullptr;
    if (cls < kClasses) {
        Heap& heap = H();
        std::lock_guard<std::mutex> hold(heap.lock);
        if (!heap.free[cls].empty()) {
            block = heap.free[cls].back();
            heap.free[cls].pop_back();
        }
    }
    if (block) {
        Unpoison(block + kHeader, ClassSize(cls));
    } else {
        block = static_cast<char*>(std::malloc(kHeader + (cls < kClasses ? ClassSize(cls) : size)));
        if (!block) return nullptr;
        *reinterpret_cast<std::uint32_t*>(block) = cls < kClasses ? static_cast<std::uint32_t>(cls) : kLarge;
    }
    return block + kHeader;
}

void Free(void* memory) {
    if (!memory) return;
    char* block = static_cast<char*>(memory) - kHeader;
    const std::uint32_t cls = *reinterpret_cast<const std::uint32_t*>(block);
    if (cls == kLarge) return std::free(block);
    Poison(memory, ClassSize(cls));
    Heap& heap = H();
    std::lock_guard<std::mutex> hold(heap.lock);
    heap.free[cls].push_back(block);
}

// Before main, so that no Bullet block made earlier reaches Free.
const bool g_installed = [] {
    bullet_heap::Install();
    return true;
}();
}  // namespace

void bullet_heap::Install() {
    static const bool once = [] {
        btAlignedAllocSetCustom(Allocate, Free);
        return true;
    }();
    (void)once;
    (void)g_installed;
}
