#include "TweenFixture.h"
#include "platform/math/Mathf.h"

namespace {

using TweenValue = TweenFixture;

// The start value is whatever the value is when the delay ends, not when the tween was made; the update
// in which the delay ends plays what is left of its time.
struct DelayCase {
    float delay;
    float dt;
    int frames;
    float expected;  // 4 (the value set during the delay) + 6 × progress over the 1 s tween
};
const DelayCase kDelayCases[] = {
    {0.5f, 0.125f, 8, 7.0f},       // 0.5 s into the tween
    {0.25f, 0.1f, 3, 4.3f},        // the delay ends inside a frame: 0.05 s of the tween in that frame
    {1.0f, 0.25f, 5, 5.5f},
    {0.3f, 0.25f, 2, 5.2f},        // 0.2 s left after the delay in the second frame
    {0.2f, 0.125f, 12, 10.0f},     // long finished
};

TEST_F(TweenValue, StartValueIsReadWhenTheDelayEnds) {
    for (const DelayCase& c : kDelayCases) {
        SCOPED_TRACE(::testing::Message() << "delay " << c.delay << " dt " << c.dt);
        Probe p;
        To(p, 10.0f, 1.0f).SetDelay(c.delay);
        Frame(c.dt);
        EXPECT_EQ(p.writes, 0) << "nothing is written during the delay";
        p.value = 4.0f;  // moved by something else while the tween waits
        Frames(c.frames - 1, c.dt);
        EXPECT_NEAR(p.value, c.expected, 1e-4f);
        tweens.Reset();
    }
}

// Every value type reads its start after the delay and interpolates from there.
template <class T> struct Values;
template <> struct Values<float> {
    static float Made() { return 0.0f; }
    static float Moved() { return 2.0f; }
    static float End() { return 6.0f; }
    static float Middle() { return 4.0f; }
};
template <> struct Values<int> {
    static int Made() { return 0; }
    static int Moved() { return 10; }
    static int End() { return 20; }
    static int Middle() { return 15; }
};
template <> struct Values<Vector2> {
    static Vector2 Made() { return {0, 0}; }
    static Vector2 Moved() { return {2, -2}; }
    static Vector2 End() { return {4, 2}; }
    static Vector2 Middle() { return {3, 0}; }
};
template <> struct Values<Vector3> {
    static Vector3 Made() { return {0, 0, 0}; }
    static Vector3 Moved() { return {1, 2, 3}; }
    static Vector3 End() { return {3, 2, 1}; }
    static Vector3 Middle() { return {2, 2, 2}; }
};
template <> struct Values<Color> {
    static Color Made() { return Color::black(); }
    static Color Moved() { return {1, 0, 0, 1}; }
    static Color End() { return {0, 0, 1, 0}; }
    static Color Middle() { return {0.5f, 0, 0.5f, 0.5f}; }
};

template <class T>
class TweenEveryType : public TweenFixture {};
using ValueTypes = ::testing::Types<float, int, Vector2, Vector3, Color>;
TYPED_TEST_SUITE(TweenEveryType, ValueTypes);

TYPED_TEST(TweenEveryType, StartsFromTheValueAfterTheDelay) {
    using V = Values<TypeParam>;
    TypeParam value = V::Made();
    this->tweens.To([&] { return value; }, [&](TypeParam v) { value = v; }, V::End(), 1.0f).SetDelay(0.5f);
    this->Frame(0.25f);
    value = V::Moved();
    this->Frames(3, 0.25f);
    EXPECT_EQ(value, V::Middle());
    this->Frames(2, 0.25f);
    EXPECT_EQ(value, V::End());
}

TEST_F(TweenValue, RotationsSlerpFromTheRotationAfterTheDelay) {
    Quaternion q;
    tweens.To([&] { return q; }, [&](Quaternion v) { q = v; }, Quaternion::AngleAxis(80, Vector3::up()), 1.0f)
        .SetDelay(0.25f);
    Frame(0.125f);
    q = Quaternion::AngleAxis(20, Vector3::up());
    Frames(5, 0.125f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::AngleAxis(50, Vector3::up())), 0.0f, 0.05f);
    Frames(4, 0.125f);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::AngleAxis(80, Vector3::up())), 0.0f, 0.05f);
}

// Ints are rounded to the nearest integer, halves to even.
TEST_F(TweenValue, IntsAreWrittenRoundedHalvesToEven) {
    struct Case {
        float time;
        int expected;
    };
    const Case cases[] = {{0.25f, 1}, {0.5f, 2}, {0.75f, 4}, {1.0f, 5}};  // 1.25, 2.5, 3.75, 5
    int value = 0;
    tweens.To([&] { return value; }, [&](int v) { value = v; }, 5, 1.0f);
    float time = 0.0f;
    for (const Case& c : cases) {
        Frame(c.time - time);
        time = c.time;
        EXPECT_EQ(value, c.expected) << "at " << c.time;
    }
}

// A zero-length tween lands on its end in the first update after its delay, and completes there.
TEST_F(TweenValue, ZeroDurationCompletesInTheFirstUpdateAfterTheDelay) {
    struct Case {
        float delay;
        int landsInFrame;  // frames of 0.125 s
    };
    const Case cases[] = {{0.0f, 1}, {0.125f, 1}, {0.2f, 2}, {0.5f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "delay " << c.delay);
        Probe p;
        int completes = 0;
        To(p, 3.0f, 0.0f).SetDelay(c.delay).OnComplete([&] { ++completes; });
        for (int frame = 1; frame <= 6; ++frame) {
            Frame(0.125f);
            EXPECT_EQ(p.value, frame >= c.landsInFrame ? 3.0f : 0.0f) << "frame " << frame;
            EXPECT_EQ(completes, frame >= c.landsInFrame ? 1 : 0) << "frame " << frame;
        }
        tweens.Reset();
    }
}

TEST_F(TweenValue, RelativeEndIsAddedToTheStartReadAfterTheDelay) {
    Probe p;
    To(p, 2.0f, 1.0f).SetRelative().SetDelay(0.25f);
    p.value = 5.0f;
    Frames(10, 0.125f);
    EXPECT_FLOAT_EQ(p.value, 7.0f);
}

TEST_F(TweenValue, ValueTweenRunsFromItsGivenStart) {
    std::vector<float> seen;
    tweens.Value(10.0f, 20.0f, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(Ease::InQuad);
    Frames(2, 0.5f);
    EXPECT_EQ(seen, (std::vector<float>{12.5f, 20.0f}));
}

TEST_F(TweenValue, EaseShapesTheProgress) {
    Probe p;
    To(p, 1.0f, 1.0f).SetEase(Ease::OutQuad);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(p.value, 0.75f);
}

TEST_F(TweenValue, ShakeStaysWithinStrengthAndEndsOnItsStart) {
    Vector3 v(1, 2, 3);
    const Vector3 strength(0.5f, 0.0f, 2.0f);
    tweens.Shake([&] { return v; }, [&](Vector3 x) { v = x; }, 1.0f, strength, 10);
    float largestX = 0.0f;
    for (int i = 0; i < 59; ++i) {
        Frame(1.0f / 60.0f);
        EXPECT_LE(std::fabs(v.x - 1.0f), strength.x + 1e-5f);
        EXPECT_EQ(v.y, 2.0f);
        EXPECT_LE(std::fabs(v.z - 3.0f), strength.z + 1e-5f);
        largestX = std::fmax(largestX, std::fabs(v.x - 1.0f));
    }
    EXPECT_GT(largestX, 0.2f) << "it shakes";
    Frames(2, 1.0f / 60.0f);
    EXPECT_EQ(v, Vector3(1, 2, 3));
}

// Complete() and Kill(true) jump to the end and complete (reading the start if still in the delay);
// Kill() leaves the value where it is. All of them end the tween.
TEST_F(TweenValue, CompleteAndKillEndTheTween) {
    struct Case {
        const char* name;
        void (*end)(Tween);
        float delay;
        float expected;
        int completes;
    };
    const Case cases[] = {
        {"Complete", [](Tween t) { t.Complete(); }, 0.0f, 10.0f, 1},
        {"Kill(true)", [](Tween t) { t.Kill(true); }, 0.0f, 10.0f, 1},
        {"Kill()", [](Tween t) { t.Kill(); }, 0.0f, 2.5f, 0},
        {"Complete in delay", [](Tween t) { t.Complete(); }, 5.0f, 10.0f, 1},
        {"Kill in delay", [](Tween t) { t.Kill(); }, 5.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe p;
        int completes = 0, kills = 0, steps = 0;
        Tween t = To(p, 10.0f, 1.0f).SetDelay(c.delay).SetLoops(2).OnComplete([&] { ++completes; })
                      .OnKill([&] { ++kills; }).OnStepComplete([&] { ++steps; });
        Frame(0.25f);
        c.end(t);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FLOAT_EQ(p.value, c.expected);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(steps, c.completes * 2) << "each loop passed counts";
        EXPECT_EQ(kills, 1);
        const int writes = p.writes;
        Frames(4, 0.25f);
        EXPECT_EQ(p.writes, writes) << "nothing moves afterwards";
        tweens.Reset();
    }
}

TEST_F(TweenValue, PausedTweenHoldsItsDelayAndValue) {
    Probe p;
    Tween t = To(p, 1.0f, 1.0f).SetDelay(0.25f);
    t.Pause();
    Frames(4, 0.25f);
    EXPECT_EQ(p.writes, 0);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(p.value, 0.5f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
}

// Handles test false once their tween is gone, also after its slot is reused by a newer tween.
TEST_F(TweenValue, StaleHandlesStayDeadAfterTheirSlotIsReused) {
    Probe a, b;
    Tween old = To(a, 1.0f, 0.25f);
    Frame(0.25f);
    EXPECT_FALSE(old);
    Tween fresh = To(b, 1.0f, 1.0f);
    Frame(0.25f);
    EXPECT_TRUE(fresh);
    old.Kill();
    old.SetDelay(3.0f).SetEase(Ease::InBack);
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(old.Duration(), 0.0f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(b.value, 0.5f) << "the newer tween is untouched";
    EXPECT_FALSE(Tween());
}

}  // namespace
