#include "support/AllocationCount.h"

#include <cstddef>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
// The sanitizer runtime's hook on every allocation and free (GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace {
thread_local bool t_counting = false;
thread_local long t_allocations = 0;
// BALLCHAIN_TRACE_COUNTED_ALLOCATIONS set: where each counted allocation comes from, on stderr.
const bool g_trace = std::getenv("BALLCHAIN_TRACE_COUNTED_ALLOCATIONS") != nullptr;

#if defined(__SANITIZE_ADDRESS__)
void OnMalloc(const volatile void*, std::size_t) {
    if (!t_counting) return;
    ++t_allocations;
    if (g_trace) {
        t_counting = false;  // printing allocates
        __sanitizer_print_stack_trace();
        t_counting = true;
    }
}
void OnFree(const volatile void*) {}

bool InstallHooks() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    return installed;
}
#else
bool InstallHooks() { return false; }
#endif
}  // namespace

bool CanCountAllocations() { return InstallHooks(); }

long CountedAllocations() { return t_allocations; }

CountAllocations::CountAllocations() {
    InstallHooks();
    t_counting = true;
}

CountAllocations::~CountAllocations() { t_counting = false; }
