#pragma once
#include <cstddef>

// Recycled memory for routines: the coroutine frame of every routine and the scheduler's record of it.
// Hazards, pickups and string parts start short routines all through play; their blocks go back onto a
// free list per size (steps of 16 bytes up to kLargest) and serve the next routine of that size, so
// once a level has run its busiest stretch, starting a routine takes nothing from the heap. Larger
// blocks come from the heap each time. Blocks are kept for the life of the process. One thread.
class FramePool {
public:
    static constexpr size_t kLargest = 2048;

    static void* Allocate(size_t size);
    // `size` is what was asked of Allocate.
    static void Free(void* block, size_t size) noexcept;
};
