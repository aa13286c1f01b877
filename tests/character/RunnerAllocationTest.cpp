// The runner's frame and physics step run the whole level long: once warmed up they must not allocate.
// Allocations are counted by the test support's counting allocator.
#include "support/AllocationCounter.h"
#include "RunnerFixture.h"
#include "SwingSceneFixture.h"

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
    const long before = AllocationCounter::Count();
    ASSERT_GT(before, 0) << "the counter sees the scene being built";
    for (int i = 60; i < 120; ++i) {
        drag(i);
        Frames(1, kStep);
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    EXPECT_TRUE(runner->isPlaying);
    EXPECT_NE(runner->_xMovement, 0.0f);
}

// Hanging from the rope (drawn from the node pool) and flying from a pad, in the main scene: the first
// frames of each set it up (tweens, the rope's path), the frames after must not allocate. The first
// flight is not measured: a dozen volumes leaving the jump zone in one step grow the engine's contact
// lists to their size.
TEST_F(SwingSceneTest, HangingAndFlyingAllocateNothing) {
    const auto measure = [](auto&& during, const char* what) {
        ASSERT_TRUE(RunUntil(during, 12.0f)) << what;
        Frames(3);
        const long before = AllocationCounter::Count();
        int frames = 0;
        for (; frames < 30 && during(); ++frames) Frames(1);
        EXPECT_GE(frames, 20) << what;
        EXPECT_EQ(AllocationCounter::Count() - before, 0) << what;
    };
    measure([this] { return runner->isSwinging; }, "hanging");
    const auto flying = [this] { return runner->pauseRunning && !runner->startedSwing && !runner->waitForGround; };
    ASSERT_TRUE(RunUntil(flying, 12.0f));
    ASSERT_TRUE(RunUntil([&] { return !flying() && !runner->pauseRunning; }, 4.0f)) << "the first flight landed";
    measure(flying, "flying");
    EXPECT_TRUE(runner->isPlaying);
}

}  // namespace
