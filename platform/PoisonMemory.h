#pragma once
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

/// For memory that waits on a free list of our own: under AddressSanitizer it is marked
/// unusable while it waits, so that memory used after it was freed is still caught. (Keep the
/// lists outside the blocks: the leak checker reads no pointer out of poisoned memory.)
/// Without the sanitizer these do nothing.
namespace poison_memory {
#if defined(__SANITIZE_ADDRESS__)
inline void Poison(void* at, std::size_t size) { ASAN_POISON_MEMORY_REGION(at, size); }
inline void Unpoison(void* at, std::size_t size) { ASAN_UNPOISON_MEMORY_REGION(at, size); }
#else
inline void Poison(void*, std::size_t) {}
inline void Unpoison(void*, std::size_t) {}
#endif
}  // namespace poison_memory
