/*
 * Backs Bullet's allocation hooks with one pool for the whole process. A small request maps to a
 * size class and is served from that class's free list, then from the unused tail of its newest
 * slab, and last from a new slab. A free arrives without a size, so the block's address is rounded
 * down to a slab base and looked up to find its class. The lists have no lock, which is why one
 * thread must make all the calls.
 */
#include "BulletHeap.h"
#include <LinearMath/btAlignedAllocator.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
// Size classes: every 16 bytes up to 256, then 512, 1024, 2048, 4096.
constexpr size_t kFineStep = 16;
constexpr size_t kFineLimit = 256;
constexpr size_t kFineClasses = kFineLimit / kFineStep;
constexpr size_t kClasses = kFineClasses + 4;

// ClassOf and BlockSize must agree. A size of 17 gives class 1 with 32-byte blocks; 600 passes the
// 512 limit, lands in class 17 and gets 1024 bytes.
size_t ClassOf(size_t size) {
    if (size <= kFineLimit) return size == 0 ? 0 : (size - 1) / kFineStep;
    size_t c = kFineClasses;
    for (size_t limit = 2 * kFineLimit; limit < size; limit *= 2) ++c;
    return c;
}

size_t BlockSize(size_t cls) {
    if (cls < kFineClasses) return (cls + 1) * kFineStep;
    return kFineLimit << (cls - kFineClasses + 1);
}

// The link is written into the freed block itself, so the list needs no memory of its own, and a
// block's old contents are lost once it is freed.
struct FreeBlock {
    FreeBlock* next;
};

struct Slab {
    uintptr_t base;
    size_t cls;
};

struct Heap {
    std::array<FreeBlock*, kClasses> free{};
    std::array<char*, kClasses> carve{};      // next unused block of the class's newest slab
    std::array<char*, kClasses> carveEnd{};
    std::vector<Slab> slabs;                  // sorted by base
    long long heapAllocations = 0;

    void* Allocate(size_t size) {
        if (size > BulletHeap::kLargestPooled) {
            ++heapAllocations;
            if (BulletHeap::onHeapAllocation != nullptr) BulletHeap::onHeapAllocation(size);
            return std::malloc(size);
        }
        const size_t cls = ClassOf(size);
        if (FreeBlock* b = free[cls]) {
            free[cls] = b->next;
            return b;
        }
        const size_t block = BlockSize(cls);
        if (carve[cls] == nullptr || carve[cls] + block > carveEnd[cls]) {
            ++heapAllocations;
            if (BulletHeap::onHeapAllocation != nullptr) BulletHeap::onHeapAllocation(BulletHeap::kSlabSize);
            // Aligning the slab to its own size is what lets Free find the base by masking an
            // address.
            char* slab = static_cast<char*>(std::aligned_alloc(BulletHeap::kSlabSize, BulletHeap::kSlabSize));
            if (slab == nullptr) return nullptr;
            const Slab entry{reinterpret_cast<uintptr_t>(slab), cls};
            slabs.insert(std::upper_bound(slabs.begin(), slabs.end(), entry.base,
                                          [](uintptr_t b, const Slab& s) { return b < s.base; }),
                         entry);
            carve[cls] = slab;
            carveEnd[cls] = slab + BulletHeap::kSlabSize;
        }
        void* b = carve[cls];
        carve[cls] += block;
        return b;
    }

    void Free(void* p) {
        if (p == nullptr) return;
        const uintptr_t base = reinterpret_cast<uintptr_t>(p) & ~(uintptr_t{BulletHeap::kSlabSize} - 1);
        const auto it = std::lower_bound(slabs.begin(), slabs.end(), base, [](const Slab& s, uintptr_t b) { return s.base < b; });
        // Slabs are never released, so no malloc block can share a slab's base, and a match proves
        // the block is pooled.
        if (it == slabs.end() || it->base != base) {
            std::free(p);  // a large block, or one from before the install
            return;
        }
        auto* b = static_cast<FreeBlock*>(p);
        b->next = free[it->cls];
        free[it->cls] = b;
    }
};

Heap& TheHeap() {
    static Heap& heap = *new Heap;  // never destroyed: Bullet objects may be freed during exit
    return heap;
}

void* AllocateBlock(size_t size) { return TheHeap().Allocate(size); }
void FreeBlock_(void* p) { TheHeap().Free(p); }
}  // namespace

void BulletHeap::Install() {
    static const bool installed = [] {
        TheHeap();
        btAlignedAllocSetCustom(&AllocateBlock, &FreeBlock_);
        return true;
    }();
    (void)installed;
}

long long BulletHeap::HeapAllocations() { return TheHeap().heapAllocations; }
