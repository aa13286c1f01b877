/*
 * Allocate pops a block from the free list for its size class and goes to the heap when that list
 * is empty; Free pushes it back, so the last block freed is reused first. Both find the list from
 * the size, so the two sizes must agree.
 */
#include "FramePool.h"
#include <array>
#include <new>

namespace {
constexpr size_t kStep = 16;
constexpr size_t kClasses = FramePool::kLargest / kStep;

// The link lives in the freed block's own bytes, so a free list needs no extra memory.
struct FreeBlock {
    FreeBlock* next;
};

std::array<FreeBlock*, kClasses>& FreeLists() {
    static std::array<FreeBlock*, kClasses> lists{};
    return lists;
}

// Sizes 1 to 16 give class 0, 17 gives 1 and 2048 gives 127, the last list.
size_t ClassOf(size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }
}  // namespace

void* FramePool::Allocate(size_t size) {
    if (size > kLargest) return ::operator new(size);
    const size_t cls = ClassOf(size);
    FreeBlock*& head = FreeLists()[cls];
    if (FreeBlock* b = head) {
        head = b->next;
        return b;
    }
    // The whole class size is requested, 32 bytes for 20, so the block can later serve any size in
    // its class.
    return ::operator new((cls + 1) * kStep);
}

void FramePool::Free(void* block, size_t size) noexcept {
    if (block == nullptr) return;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    FreeBlock*& head = FreeLists()[ClassOf(size)];
    auto* b = static_cast<FreeBlock*>(block);
    b->next = head;
    head = b;
}
