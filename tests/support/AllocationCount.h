#pragma once
// Heap allocations made by the calling thread, counted through the sanitizer's allocation hooks
// (the sanitized test build): every malloc, operator new and their kin.

/// Whether allocations can be counted in this build (built with AddressSanitizer).
bool CanCountAllocations();

/// Allocations counted so far on this thread while a CountAllocations lives on it.
long CountedAllocations();

/// Counts the calling thread's allocations while it lives; other threads' are not counted.
class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
};
