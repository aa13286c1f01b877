#include "TweenFixture.h"

namespace {

using TweenTime = TweenFixture;

// Delayed calls under a time scale: the caller passes scaled dt = dt × scale and unscaled dt = dt.
TEST_F(TweenTime, DelayedCallsUnderTimeScale) {
    struct Case {
        float scale;
        bool ignoreTimeScale;
        int firesInFrame;  // frames of 0.125 s; 0 = never within 40 frames
    };
    const Case cases[] = {
        {1.0f, false, 4}, {0.5f, false, 8}, {0.0f, false, 0},
        {0.5f, true, 4},  {0.0f, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << " unscaled " << c.ignoreTimeScale);
        int fired = 0, firedIn = 0;
        tweens.DelayedCall(0.5f, [&] { ++fired; }, c.ignoreTimeScale);
        for (int frame = 1; frame <= 40; ++frame) {
            Frame(0.125f, c.scale);
            if (fired && !firedIn) firedIn = frame;
        }
        EXPECT_EQ(firedIn, c.firesInFrame);
        EXPECT_EQ(fired, c.firesInFrame ? 1 : 0);
        tweens.Reset();
    }
}

TEST_F(TweenTime, UnscaledTweenRunsAtTimeScaleZero) {
    Probe scaled, unscaled;
    To(scaled, 1.0f, 1.0f);
    To(unscaled, 1.0f, 1.0f).SetUpdate(true);
    Frames(2, 0.25f, 0.0f);
    EXPECT_EQ(scaled.value, 0.0f);
    EXPECT_FLOAT_EQ(unscaled.value, 0.5f);
}

// Fixed tweens advance only in physics steps, by the step's scaled length; normal ones only in frames.
TEST_F(TweenTime, FixedTweensMoveOnlyInPhysicsSteps) {
    Probe normal, fixed;
    To(normal, 1.0f, 1.0f);
    To(fixed, 1.0f, 0.1f).SetUpdateType(UpdateType::Fixed);
    Frames(3, 0.25f);
    EXPECT_EQ(fixed.writes, 0);
    EXPECT_FLOAT_EQ(normal.value, 0.75f);
    Physics();
    Physics();
    EXPECT_NEAR(fixed.value, 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(normal.value, 0.75f);
    Physics(0.01f);  // half a step's worth at time scale 0.5
    EXPECT_NEAR(fixed.value, 0.5f, 1e-5f);
}

// Of two tweens on one value, the one made later writes last each update, also after a kill frees a slot
// that a newer tween reuses, and after a tween moves between update types. Each tween here writes its own
// constant, so the value shows who wrote last.
TEST_F(TweenTime, TheNewerTweenOnAValueWins) {
    float value = 0.0f;
    auto writer = [&](float k) { return tweens.Value(k, k, 10.0f, [&](float v) { value = v; }); };
    Tween a = writer(1.0f);
    writer(2.0f);
    writer(3.0f);
    Frame(0.1f);
    EXPECT_EQ(value, 3.0f);

    a.Kill();
    Frame(0.1f);  // the list closes up without reordering the two left; a's slot goes back to the pool
    EXPECT_EQ(value, 3.0f);
    writer(4.0f);  // reuses a's slot, below the others', but was made after them
    Frame(0.1f);
    EXPECT_EQ(value, 4.0f);

    Tween moved = writer(5.0f).SetUpdateType(UpdateType::Fixed);
    Physics();  // listed among the physics-step tweens
    writer(6.0f);
    moved.SetUpdateType(UpdateType::Normal);  // back among the frame tweens, in its creation place
    Frame(0.1f);
    EXPECT_EQ(value, 6.0f);
    Physics();
    EXPECT_EQ(value, 6.0f) << "no longer a physics-step tween";
}

// Two tweens reading one value start in creation order within one update: the newer reads the older's write.
TEST_F(TweenTime, StartValuesAreReadInCreationOrder) {
    float value = 0.0f;
    auto to = [&](float end) { return tweens.To([&] { return value; }, [&](float v) { value = v; }, end, 1.0f); };
    to(10.0f);
    to(20.0f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(value, 12.5f);  // the first wrote 5, the second started there and went half way to 20
}

TEST_F(TweenTime, UpdateFromInsideACallbackIsIgnored) {
    Probe a;
    To(a, 1.0f, 1.0f).OnUpdate([&] { tweens.Update(UpdateType::Normal, 0.5f, 0.5f); });
    Frame(0.25f);
    EXPECT_FLOAT_EQ(a.value, 0.25f);
    EXPECT_EQ(a.writes, 1);
}

}  // namespace
