#pragma once
#include <cstddef>

// Bullet's memory, recycled. Bullet takes small blocks from its allocator and gives them back whenever
// an object enters or leaves the world (broadphase proxies, tree leaves, pair algorithms), which pooled
// objects do all through play. Blocks of up to kLargestPooled bytes are carved from slabs of kSlabSize
// bytes, one size class per slab, and a freed block goes onto its class's free list for the next
// request of that size; bigger blocks come from malloc. So once the game has reached its busiest moment,
// Bullet asks the system heap for nothing more.
//
// Installed by the physics world before it builds its Bullet world, and never taken away: slabs live
// as long as the process. A block that did not come from a slab (allocated before the install) is
// handed to free(). One thread, as the rest of the engine.
class BulletHeap {
public:
    static constexpr size_t kSlabSize = 64 * 1024;
    static constexpr size_t kLargestPooled = 4096;

    static void Install();
    // Slabs and large blocks taken from the system heap since the start: what steady play must not raise.
    static long long HeapAllocations();
    // Called with the size each time a block is taken from the system heap (tests record where).
    static inline void (*onHeapAllocation)(size_t size) = nullptr;
};
