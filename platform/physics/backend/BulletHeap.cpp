#include "platform/physics/backend/BulletHeap.h"

#include "platform/PoisonMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {
// Each block starts with a 16-byte header naming its class; the caller's memory follows,
// 16-aligned (Bullet asks for 16). Classes are 16 bytes apart up to 512 bytes and
// 64 apart up to 4 KB, so a block wastes little over what the heap would give; a larger block,
// or one aligned more strictly, comes straight from the heap and goes straight back.
constexpr std::size_t kHeader = 16, kSmall = 512, kLargest = 4096;
constexpr std::size_t kClasses = kSmall / 16 + (kLargest - kSmall) / 64;
constexpr std::uint32_t kLarge = 0xFFFFFFFFu;
// Blocks kept waiting per class: enough for what a frame of play frees and takes back (a
// rebuilt tree of still objects, a piece's proxy), few enough that a scene's teardown gives
// nearly all its memory back to the heap, whose merged blocks the next scene loads into.
constexpr std::size_t kKept = 512;

std::size_t ClassOf(std::size_t size) {
    if (size == 0) return 0;
    if (size <= kSmall) return (size - 1) / 16;
    return kSmall / 16 + (size - kSmall - 1) / 64;
}
std::size_t ClassSize(std::size_t cls) {
    return cls < kSmall / 16 ? (cls + 1) * 16 : kSmall + (cls - kSmall / 16 + 1) * 64;
}

// Read and written with memcpy: 16 bytes whatever a pointer's size (the browser's is 4).
struct Header {
    std::uint32_t cls;
    std::uint32_t unused;
    std::uint64_t block;  // where the heap's block starts
};
static_assert(sizeof(Header) == kHeader);

void WriteHeader(char* memory, std::uint32_t cls, char* block) {
    const Header header{cls, 0, reinterpret_cast<std::uintptr_t>(block)};
    std::memcpy(memory - kHeader, &header, kHeader);
}
Header ReadHeader(const void* memory) {
    Header header;
    std::memcpy(&header, static_cast<const char*>(memory) - kHeader, kHeader);
    return header;
}

// A waiting block is poisoned (see PoisonMemory.h): Bullet memory used after it was freed is
// still caught.
using poison_memory::Poison;
using poison_memory::Unpoison;

struct Heap {
    Heap() {
        for (std::vector<char*>& list : free) list.reserve(kKept);
    }
    std::mutex lock;  // scenes may be built on a loading thread
    std::vector<char*> free[kClasses];
};

Heap& H() {
    static auto* heap = new Heap();  // never destroyed: Bullet objects may go at exit
    return *heap;
}

void* AllocateLarge(std::size_t size, std::size_t alignment) {
    auto* block = static_cast<char*>(std::malloc(size + alignment + kHeader));
    if (!block) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(block + kHeader);
    char* memory = block + kHeader + (alignment - start % alignment) % alignment;
    WriteHeader(memory, kLarge, block);
    return memory;
}

void* Allocate(std::size_t size, int alignment) {
    const std::size_t align = alignment > 16 ? static_cast<std::size_t>(alignment) : 16;
    const std::size_t cls = ClassOf(size);
    if (cls >= kClasses || align > 16) return AllocateLarge(size, align);
    char* block = nullptr;
    {
        Heap& heap = H();
        std::lock_guard<std::mutex> hold(heap.lock);
        if (!heap.free[cls].empty()) {
            block = heap.free[cls].back();
            heap.free[cls].pop_back();
        }
    }
    if (block) {
        Unpoison(block + kHeader, ClassSize(cls));
        return block + kHeader;
    }
    // 16-aligned whatever malloc's own alignment (the browser's heap gives 8).
    block = static_cast<char*>(std::aligned_alloc(16, kHeader + ClassSize(cls)));
    if (!block) return nullptr;
    WriteHeader(block + kHeader, static_cast<std::uint32_t>(cls), block);
    return block + kHeader;
}

void* AllocateUnaligned(std::size_t size) { return Allocate(size, 16); }

void Free(void* memory) {
    if (!memory) return;
    const Header header = ReadHeader(memory);
    char* block = reinterpret_cast<char*>(static_cast<std::uintptr_t>(header.block));
    if (header.cls != kLarge) {
        Heap& heap = H();
        std::lock_guard<std::mutex> hold(heap.lock);
        if (heap.free[header.cls].size() < kKept) {
            Poison(memory, ClassSize(header.cls));
            heap.free[header.cls].push_back(block);
            return;
        }
    }
    std::free(block);
}

// Before main, so that no Bullet block made earlier reaches Free.
const bool g_installed = [] {
    bullet_heap::Install();
    return true;
}();
}  // namespace

void bullet_heap::Install() {
    static const bool once = [] {
        btAlignedAllocSetCustom(AllocateUnaligned, Free);
        btAlignedAllocSetCustomAligned(Allocate, Free);
        return true;
    }();
    (void)once;
    (void)g_installed;
}
