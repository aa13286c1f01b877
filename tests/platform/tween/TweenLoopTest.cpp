/*
 * Checks how looping tweens move their value, count their loops and end. Each test makes tweens on
 * the fixture's service, steps them with Frame or Frames, then compares the value written by the
 * setter and the callback counts with worked-out results. Finite loops are played to their last
 * one or stopped part way; endless ones are also asked to complete and to be killed.
 */
#include "TweenFixture.h"
#include <cmath>

namespace {

using TweenLoops = TweenFixture;

// Yoyo plays forwards on even loops and backwards (the eased curve run in reverse) on odd ones.
TEST_F(TweenLoops, YoyoPingPongs) {
    struct Sample {
        float time;
        float linear;
        float outQuad;
    };
    // The curve is applied to the reversed progress: at 1.25 s progress is 0.75, so OutQuad gives
    // 1 - 0.25² = 0.9375, not 1 - 0.4375. Times must ascend, since each frame is stepped by the
    // difference from the sample before.
    const Sample samples[] = {
        {0.25f, 0.25f, 0.4375f}, {1.0f, 1.0f, 1.0f},   {1.25f, 0.75f, 0.9375f}, {2.0f, 0.0f, 0.0f},
        {2.5f, 0.5f, 0.75f},     {3.75f, 0.25f, 0.4375f}, {4.0f, 0.0f, 0.0f},
    };
    Probe linear, outQuad;
    To(linear, 1.0f, 1.0f).SetLoops(4, LoopType::Yoyo);
    To(outQuad, 1.0f, 1.0f).SetLoops(4, LoopType::Yoyo).SetEase(Ease::OutQuad);
    float time = 0.0f;
    for (const Sample& s : samples) {
        Frame(s.time - time);
        time = s.time;
        EXPECT_NEAR(linear.value, s.linear, 1e-5f) << "at " << s.time;
        EXPECT_NEAR(outQuad.value, s.outQuad, 1e-5f) << "at " << s.time;
    }
    // The last sample falls at 4 s, the end of the fourth 1 s loop, so both tweens have finished.
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// Loop counts, the step-complete callback once per loop (also when one frame spans several loops),
// complete once at the very end, and where each loop type leaves the value.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    float dt;
    int frames;
    int steps;
    int completes;
    float value;
    bool active;
};
// Each case tweens 0 to 2 in loops of 1 s. "for ever yoyo" plays 22 × 0.25 = 5.5 s: five steps,
// then half way back through an odd loop, at 1. "for ever incremental" plays 4.5 s: 4 × 2 + 1 = 9.
// The frame times are exact in binary, so loop ends are hit without rounding.
const LoopCase kLoopCases[] = {
    {"once", 1, LoopType::Restart, 0.25f, 4, 1, 1, 2.0f, false},
    {"zero counts as one", 0, LoopType::Restart, 0.25f, 4, 1, 1, 2.0f, false},
    {"restart 3", 3, LoopType::Restart, 0.25f, 12, 3, 1, 2.0f, false},
    {"restart mid loop", 3, LoopType::Restart, 0.25f, 6, 1, 0, 1.0f, true},
    {"yoyo 3 ends at the end", 3, LoopType::Yoyo, 0.25f, 12, 3, 1, 2.0f, false},
    {"yoyo 2 ends at the start", 2, LoopType::Yoyo, 0.25f, 8, 2, 1, 0.0f, false},
    {"incremental 3", 3, LoopType::Incremental, 0.25f, 12, 3, 1, 6.0f, false},
    {"incremental mid loop", 3, LoopType::Incremental, 0.25f, 6, 1, 0, 3.0f, true},
    {"one frame spans three loops", 3, LoopType::Restart, 3.5f, 1, 3, 1, 2.0f, false},
    {"for ever", -1, LoopType::Restart, 0.25f, 41, 10, 0, 0.5f, true},
    {"for ever yoyo", -1, LoopType::Yoyo, 0.25f, 22, 5, 0, 1.0f, true},
    {"for ever incremental", -1, LoopType::Incremental, 0.5f, 9, 4, 0, 9.0f, true},
};

TEST_F(TweenLoops, CountsLoopsAndStepCompletes) {
    for (const LoopCase& c : kLoopCases) {
        SCOPED_TRACE(c.name);
        Probe p;
        int steps = 0, completes = 0;
        Tween t = To(p, 2.0f, 1.0f)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        Frames(c.frames, c.dt);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(completes, c.completes);
        EXPECT_NEAR(p.value, c.value, 1e-5f);
        EXPECT_EQ(t.IsActive(), c.active);
        // Endless and unfinished cases leave a live tween whose lambdas refer to this iteration's
        // locals, so it must not outlast them.
        tweens.Reset();
    }
}

TEST_F(TweenLoops, IncrementalRotationKeepsTurning) {
    Quaternion q;
    tweens.To([&] { return q; }, [&](Quaternion v) { q = v; }, Quaternion::AngleAxis(60, Vector3::up()), 1.0f)
        .SetLoops(3, LoopType::Incremental);
    // 2.5 loops of 60 degrees each make 150; the next half loop ends the third at 180.
    Frames(5, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::AngleAxis(150, Vector3::up())), 0.0f, 0.05f);
    Frame(0.5f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::AngleAxis(180, Vector3::up())), 0.0f, 0.05f);
}

// A tween that loops for ever has no end: Complete() leaves it playing and Kill(true) only kills it.
TEST_F(TweenLoops, ForEverHasNoEndToCompleteTo) {
    Probe p;
    int completes = 0, kills = 0;
    Tween t = To(p, 1.0f, 1.0f).SetLoops(-1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    EXPECT_EQ(t.Duration(), INFINITY);
    Frame(0.25f);
    t.Complete();
    EXPECT_TRUE(t.IsActive());
    // Reaching 0.5 here shows that Complete() neither moved the value nor stopped the clock at
    // 0.25.
    Frame(0.25f);
    EXPECT_FLOAT_EQ(p.value, 0.5f);
    t.Kill(true);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(p.value, 0.5f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
}

}  // namespace
