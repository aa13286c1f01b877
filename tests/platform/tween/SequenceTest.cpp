#include "TweenFixture.h"

namespace {

using Sequences = TweenFixture;

// x: 0→1 over [0, 1]; a gap to 1.5; callback "A"; x: →3 over [1.5, 2.5] joined by y: →2 over [1.5, 2];
// callback "B" inserted at 0.5. Something else sets y to 1 at t = 1, before its tween is reached.
TEST_F(Sequences, IntervalsCallbacksAndJoinsPlayAtTheirTimes) {
    Probe x, y;
    ::Sequence s = tweens.Sequence()
                       .Append(To(x, 1.0f, 1.0f))
                       .AppendInterval(0.5f)
                       .AppendCallback(Log("A"))
                       .Append(To(x, 3.0f, 1.0f))
                       .Join(To(y, 2.0f, 0.5f))
                       .InsertCallback(0.5f, Log("B"));
    s.OnComplete(Log("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    struct Sample {
        float x, y;
        std::vector<std::string> log;
    };
    const Sample samples[] = {
        {0.25f, 0.0f, {}},            // 0.25
        {0.5f, 0.0f, {"B"}},          // 0.5
        {0.75f, 0.0f, {"B"}},         // 0.75
        {1.0f, 0.0f, {"B"}},          // 1.0: y is set to 1 right after
        {1.0f, 1.0f, {"B"}},          // 1.25: in the gap
        {1.0f, 1.0f, {"B", "A"}},     // 1.5: both tweens start from the values of now
        {1.5f, 1.5f, {"B", "A"}},     // 1.75
        {2.0f, 2.0f, {"B", "A"}},     // 2.0
        {2.5f, 2.0f, {"B", "A"}},     // 2.25
        {3.0f, 2.0f, {"B", "A", "done"}},  // 2.5
    };
    int frame = 0;
    for (const Sample& sample : samples) {
        Frame(0.25f);
        ++frame;
        EXPECT_NEAR(x.value, sample.x, 1e-5f) << "frame " << frame;
        EXPECT_NEAR(y.value, sample.y, 1e-5f) << "frame " << frame;
        EXPECT_EQ(log, sample.log) << "frame " << frame;
        if (frame == 4) y.value = 1.0f;
    }
    EXPECT_FALSE(s.IsActive());
}

// A tween in a sequence is the sequence's: it does not advance on its own, and it starts (reading its
// start value, firing its start callback) when the sequence reaches it.
TEST_F(Sequences, DriveTheirTweensOnly) {
    Probe x;
    Tween inner = To(x, 1.0f, 1.0f).OnStart(Log("inner start")).OnComplete(Log("inner complete"));
    tweens.Sequence().AppendInterval(1.0f).Append(inner).OnStart(Log("start"));
    Frames(3, 0.25f);
    EXPECT_EQ(x.writes, 0);
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    x.value = 5.0f;
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(x.value, 3.0f);  // from 5 half way to 1
    Frames(2, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "inner start", "inner complete"}));
    EXPECT_FALSE(inner.IsActive()) << "gone with its sequence";
}

// Callbacks at one time fire in the order they were added; PrependInterval moves everything later.
TEST_F(Sequences, SameTimeCallbacksKeepTheirOrder) {
    tweens.Sequence()
        .InsertCallback(0.5f, Log("first"))
        .InsertCallback(0.25f, Log("earlier"))
        .InsertCallback(0.5f, Log("second"))
        .AppendCallback(Log("end"))
        .PrependInterval(0.5f);
    Frames(3, 0.25f);
    EXPECT_EQ(log, std::vector<std::string>{"earlier"});
    Frame(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"earlier", "first", "second", "end"}));
}

// Restart loops rewind every tween to its start and fire the callbacks again; Yoyo loops play backwards
// (tweens in reverse, callbacks silent) and forwards again.
TEST_F(Sequences, LoopsRestartOrPingPong) {
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        std::vector<float> x;  // after each 0.5 s frame
        int callbacks;
    };
    const Case cases[] = {
        // At 2 s the second loop begins: both tweens are back at their starts, the first one's showing.
        {"restart", LoopType::Restart, 2, {0.5f, 1.0f, 1.5f, 0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.0f}, 2},
        {"yoyo", LoopType::Yoyo, 2, {0.5f, 1.0f, 1.5f, 2.0f, 1.5f, 1.0f, 0.5f, 0.0f, 0.0f}, 1},
        {"yoyo 3", LoopType::Yoyo, 3, {0.5f, 1.0f, 1.5f, 2.0f, 1.5f, 1.0f, 0.5f, 0.0f, 0.5f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe x;
        int callbacks = 0, steps = 0, completes = 0;
        tweens.Sequence()
            .Append(To(x, 1.0f, 1.0f))
            .Append(To(x, 2.0f, 1.0f))
            .InsertCallback(1.0f, [&] { ++callbacks; })
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        for (size_t i = 0; i < c.x.size(); ++i) {
            Frame(0.5f);
            EXPECT_NEAR(x.value, c.x[i], 1e-5f) << "frame " << i + 1;
        }
        EXPECT_EQ(callbacks, c.callbacks);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completes, c.loops == 2 ? 1 : 0);
        tweens.Reset();
    }
}

// Two tweens on one value: whenever a rewind puts both back, the earlier tween's start is what shows, and
// a backward step across both leaves the earlier one's value.
TEST_F(Sequences, RewindsLeaveTheEarliestTweenShowing) {
    struct Case {
        const char* name;
        LoopType type;
        float leadIn;  // seconds before the first tween
        std::vector<float> dts;
        std::vector<float> x;
    };
    const Case cases[] = {
        {"restart", LoopType::Restart, 0.5f, {0.5f, 0.5f, 0.5f, 0.25f}, {0.0f, 1.0f, 0.0f, 0.0f}},
        {"yoyo", LoopType::Yoyo, 0.0f, {2.0f, 1.5f, 0.5f}, {2.0f, 0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe x;
        tweens.Sequence()
            .AppendInterval(c.leadIn)
            .Append(To(x, 1.0f, c.leadIn > 0 ? 0.5f : 1.0f))
            .Append(To(x, 2.0f, c.leadIn > 0 ? 0.5f : 1.0f))
            .SetLoops(2, c.type);
        for (size_t i = 0; i < c.dts.size(); ++i) {
            Frame(c.dts[i]);
            EXPECT_NEAR(x.value, c.x[i], 1e-5f) << "frame " << i + 1;
        }
        tweens.Reset();
    }
}

TEST_F(Sequences, KilledFromInsideItsTweenStopsThere) {
    Probe x, y;
    ::Sequence s;
    s = tweens.Sequence()
            .Append(To(x, 1.0f, 0.5f).OnComplete([&] { s.Kill(); }))
            .AppendCallback(Log("after"))
            .Append(To(y, 1.0f, 0.5f).OnStart(Log("y start")))
            .OnComplete(Log("complete"))
            .OnKill(Log("kill"));
    Frames(6, 0.25f);
    EXPECT_FLOAT_EQ(x.value, 1.0f);
    EXPECT_EQ(y.writes, 0);
    EXPECT_EQ(log, std::vector<std::string>{"kill"});
}

TEST_F(Sequences, NestInsideEachOther) {
    Probe x, y;
    ::Sequence inner = tweens.Sequence().Append(To(x, 1.0f, 1.0f)).AppendCallback(Log("inner end"));
    tweens.Sequence().AppendInterval(0.5f).Append(inner).Join(To(y, 2.0f, 0.5f)).OnComplete(Log("outer end"));
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(x.value, 0.5f);
    EXPECT_FLOAT_EQ(y.value, 2.0f);
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(x.value, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"inner end", "outer end"}));
}

TEST_F(Sequences, CompleteJumpsToTheEndFiringWhatItPasses) {
    Probe x, y;
    ::Sequence s = tweens.Sequence()
                       .Append(To(x, 1.0f, 1.0f))
                       .AppendCallback(Log("middle"))
                       .Append(To(y, 3.0f, 1.0f))
                       .OnComplete(Log("complete"));
    Frame(0.25f);
    s.Complete();
    EXPECT_FLOAT_EQ(x.value, 1.0f);
    EXPECT_FLOAT_EQ(y.value, 3.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"middle", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

// Nothing can be added once the sequence has started, and a tween joins at most one sequence.
TEST_F(Sequences, AdditionsAfterTheStartAreIgnored) {
    Probe x, y;
    Tween shared = To(x, 1.0f, 1.0f);
    ::Sequence a = tweens.Sequence().Append(shared);
    ::Sequence b = tweens.Sequence().Append(shared);
    EXPECT_FLOAT_EQ(a.Duration(), 1.0f);
    EXPECT_FLOAT_EQ(b.Duration(), 0.0f);
    Frame(0.25f);
    a.Append(To(y, 1.0f, 1.0f)).AppendInterval(3.0f);
    EXPECT_FLOAT_EQ(a.Duration(), 1.0f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(y.value, 0.25f) << "the refused tween plays on its own";
}

}  // namespace
