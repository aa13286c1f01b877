// The runner's frame and physics step run the whole level long: once warmed up they must not allocate.
// This file counts every operator new in the test program.
#include <cstdlib>
#include <new>
#include "RunnerFixture.h"

namespace {
long allocations = 0;
}  // namespace

// GCC takes free() inside a replaced operator delete for a mismatch with new; here malloc() pairs with it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop

namespace {

// Running, steering with a dragged finger, growing, and drawing a part that has started to shrink.
TEST_F(RunnerTest, RunningAndSteeringAllocateNothing) {
    Play();
    runner->scaleTarget = 1.0f;
    Part(3).fillMultiplier = 0.6f;
    const auto drag = [](int frame) {
        const float x = 270.0f + 60.0f * static_cast<float>((frame / 20) % 2 == 0 ? frame % 20 : 20 - frame % 20);
        Input::FeedPointer(true, {x, 300.0f});
    };
    for (int i = 0; i < 60; ++i) {  // warm-up: buffers grow to their size
        drag(i);
        Frames(1, kStep);
    }
    const long before = allocations;
    ASSERT_GT(before, 0) << "the counter sees the scene being built";
    for (int i = 60; i < 120; ++i) {
        drag(i);
        Frames(1, kStep);
    }
    EXPECT_EQ(allocations - before, 0);
    EXPECT_TRUE(runner->isPlaying);
    EXPECT_NE(runner->_xMovement, 0.0f);
}

}  // namespace
