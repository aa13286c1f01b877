// A whole swing and a whole launch in the main game scene, from the trigger to running again.
#include "SwingSceneFixture.h"
#include "body/StringEmitter.h"
#include "body/StringPart.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include <algorithm>

namespace {

TEST_F(SwingSceneTest, TheRunnerSwingsAcrossTheGapAndTheRopeGoesBackToThePool) {
    // Taken before the rope exists, as the baseline for the pool check at the end. FreeSplines
    // gives 0 when there is no pool, so the assertion below also proves that one is running.
    const size_t freeBefore = FreeSplines();
    ASSERT_GT(freeBefore, 0u);
    ASSERT_TRUE(RunUntil([&] { return runner->startedSwing; }, 8.0f)) << "the swing trigger before z 50";
    EXPECT_LT(Z(), 50.0f);
    ASSERT_TRUE(RunUntil([&] { return runner->isSwinging; }, 1.0f));
    EXPECT_LT(49.0f, Z()) << "it stood on the road's last unit when the rope took it";
    StringEmitter& emitter = *runner->swingRopeParts.front()->GetComponentInChildren<StringEmitter>(true);
    ASSERT_TRUE(emitter.isSwingRope);
    ASSERT_TRUE(emitter.stringEffect) << "the rope is drawn";
    // Point 0 is the end in the hand and point 1 the end at the hang point.
    EXPECT_EQ(emitter.stringEffect->pointCount(), 2);
    Frames(20);
    const Vector3 hang = runner->hangPoint->transform().position();
    EXPECT_LT(Vector3::Distance(emitter.stringEffect->GetPointPosition(1), hang), 0.2f) << "its far end is on the hang point";
    EXPECT_LT(Vector3::Distance(emitter.stringEffect->GetPointPosition(0), emitter.transform().position()), 0.05f)
        << "its near end in the runner's hand";
    EXPECT_LT(runner->transform().position().y, 0.0f) << "down in the gap";

    // Over the road on either side of the gap the arc stays close to the road's top (the rope was
    // measured where the runner touched the trigger, just before the edge).
    float deepestBeside = 0.0f;
    // The condition also records the lowest height as it is polled, counting only moments when the
    // runner hangs outside z 50 to 60. It cannot end at once, because startedSwing is still set
    // when the wait begins.
    ASSERT_TRUE(RunUntil([&] {
        if (runner->isSwinging && (Z() < 50.0f || Z() > 60.0f)) deepestBeside = std::min(deepestBeside, runner->transform().position().y);
        return Landed();
    }, 5.0f));
    EXPECT_GT(deepestBeside, -0.45f);
    EXPECT_GT(Z(), 60.0f) << "across";
    EXPECT_TRUE(runner->isPlaying);
    // Both halves matter: the emitter must let go of its path, and the free count must return to
    // exactly where it began.
    ASSERT_TRUE(RunUntil([&] { return !emitter.stringEffect && FreeSplines() == freeBefore; }, 3.0f))
        << "the rope is cut off and its path goes back to the pool";
    Frames(60);
    EXPECT_GT(runner->follower->followSpeed, 5.0f) << "running again";
}

TEST_F(SwingSceneTest, TheRunnerFliesOverTheJumpedGapAndLandsRunning) {
    // Landed alone would already hold on the first stretch of road, so the z bound makes the wait
    // last until the swing is over.
    ASSERT_TRUE(RunUntil([&] { return Z() > 70.0f && Landed(); }, 12.0f)) << "past the swing";
    // The launch sets pauseRunning. The pad sits at percent 0.5, so z = 200 × (1 − 0.5) = 100.
    ASSERT_TRUE(RunUntil([&] { return runner->pauseRunning; }, 6.0f)) << "the jump zone at z 100";
    EXPECT_LT(Z(), 101.0f);
    float highest = 0.0f;
    // Tracks the peak while waiting for waitForGround, which turns true once the follower has
    // arrived and the runner is still in the air.
    ASSERT_TRUE(RunUntil([&] {
        highest = std::max(highest, runner->transform().position().y);
        return runner->waitForGround;
    }, 3.0f));
    EXPECT_GT(highest, 3.0f) << "a real jump";
    // Landing clears pauseRunning, so this wait covers the last part of the fall.
    ASSERT_TRUE(RunUntil([&] { return !runner->pauseRunning; }, 2.0f)) << "landed";
    EXPECT_GT(Z(), 110.0f) << "beyond the gap";
    EXPECT_TRUE(runner->isGrounded());
    Frames(60);
    EXPECT_TRUE(runner->isPlaying);
    EXPECT_GT(runner->follower->followSpeed, 5.0f) << "running again";
}

}  // namespace
