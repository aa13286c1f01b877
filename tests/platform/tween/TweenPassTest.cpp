// One update pass steps runs of like tweens (same setter type, curve, loop type and clock) together.
// Whatever the runs, the pass must keep creation order, give each tween its own clock and curve, and
// survive callbacks that make many tweens in the middle of it.
#include "TweenFixture.h"
#include <functional>

namespace {

using TweenUpdatePass = TweenFixture;

// Tweens of every kind of setter, curve, loop type and clock, interleaved so that no two neighbours
// would share a run, and pairs of like ones between them: each setter notes its tween's index, so the
// pass's order shows, and its value, so a tween stepped as another's type or clock shows.
TEST_F(TweenUpdatePass, MixedTweensStepInCreationOrderEachWithItsOwnClockAndCurve) {
    std::vector<int> order;
    float values[12] = {};
    Vector3 moved{};
    auto note = [&order, &values](int i) { return [&order, &values, i](float v) { order.push_back(i); values[i] = v; }; };
    std::function<void(float)> wrapped = [&order, &values](float v) { order.push_back(5); values[5] = v; };

    tweens.To([] { return 0.0f; }, note(0), 1.0f, 1.0f);
    tweens.To([] { return 0.0f; }, note(1), 1.0f, 1.0f);
    tweens.To([] { return 0.0f; }, note(2), 1.0f, 1.0f).SetUpdate(true);  // unscaled, between scaled ones
    tweens.To([] { return 0.0f; }, note(3), 1.0f, 1.0f).SetEase(Ease::InQuad);
    tweens.To([] { return Vector3(); }, [&order, &moved](Vector3 v) { order.push_back(4); moved = v; },
              Vector3(2.0f, 0.0f, 0.0f), 1.0f);
    tweens.To([] { return 0.0f; }, wrapped, 1.0f, 1.0f);
    tweens.To([] { return 0.0f; }, note(6), 1.0f, 0.25f).SetLoops(-1, LoopType::Yoyo);
    tweens.To([] { return 0.0f; }, note(7), 1.0f, 0.25f).SetLoops(-1, LoopType::Incremental);
    tweens.To([] { return 0.0f; }, note(8), 1.0f, 1.0f);
    Tween paused = tweens.To([] { return 0.0f; }, note(9), 1.0f, 1.0f);
    tweens.To([] { return 0.0f; }, note(10), 1.0f, 1.0f);
    tweens.To([] { return 0.0f; }, note(11), 1.0f, 0.25f).SetLoops(-1, LoopType::Restart);

    Frame(0.1f, 0.5f);  // starts them all: 0.05 s scaled, 0.1 s unscaled
    paused.Pause();
    order.clear();
    Frame(0.2f, 0.5f);  // 0.15 s scaled in all, 0.3 s unscaled

    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11}));
    const float linear = 0.15f;
    EXPECT_FLOAT_EQ(values[0], linear);
    EXPECT_FLOAT_EQ(values[1], linear);
    EXPECT_FLOAT_EQ(values[2], 0.3f) << "unscaled clock";
    EXPECT_FLOAT_EQ(values[3], linear * linear) << "its own curve";
    EXPECT_FLOAT_EQ(moved.x, 2.0f * linear);
    EXPECT_FLOAT_EQ(values[5], linear);
    EXPECT_FLOAT_EQ(values[6], 0.6f);
    EXPECT_FLOAT_EQ(values[7], 0.6f);
    EXPECT_FLOAT_EQ(values[8], linear);
    EXPECT_FLOAT_EQ(values[9], 0.05f) << "paused after the first frame";
    EXPECT_FLOAT_EQ(values[10], linear);
    EXPECT_FLOAT_EQ(values[11], 0.6f);

    // Into later loops: the yoyo comes back, the incremental one carries on, the restarting one starts over.
    Frame(0.3f, 0.5f);  // 0.3 s scaled in all now: 1.2 loops of 0.25 s
    EXPECT_NEAR(values[6], 0.8f, 1e-5f) << "second loop, played backwards";
    EXPECT_NEAR(values[7], 1.2f, 1e-5f);
    EXPECT_NEAR(values[11], 0.2f, 1e-5f);
}

// A setter that makes tweens enough to grow the pool several times over, in the middle of a run: the rest
// of the pass still steps the tweens it began with, once each, and the new ones start in the next update.
TEST_F(TweenUpdatePass, TweensMadeMidPassGrowThePoolWithoutDisturbingIt) {
    constexpr int kBefore = 40;
    constexpr int kMade = 1000;
    float before[kBefore] = {};
    int writes[kBefore] = {};
    std::vector<float> made(kMade, -1.0f);
    bool once = false;
    for (int i = 0; i < kBefore; ++i) {
        tweens.To([] { return 0.0f; },
                  [&, i](float v) {
                      before[i] = v;
                      ++writes[i];
                      if (i != kBefore / 2 || once) return;
                      once = true;
                      for (int k = 0; k < kMade; ++k) {
                          tweens.To([] { return 0.0f; }, [&made, k](float x) { made[static_cast<size_t>(k)] = x; },
                                    1.0f, 1.0f);
                      }
                  },
                  1.0f, 1.0f);
    }
    Frame(0.25f);
    ASSERT_TRUE(once);
    for (int i = 0; i < kBefore; ++i) {
        EXPECT_EQ(writes[i], 1) << i;
        EXPECT_FLOAT_EQ(before[i], 0.25f) << i;
    }
    EXPECT_EQ(made.front(), -1.0f) << "made during the pass: not stepped in it";
    Frame(0.25f);
    EXPECT_FLOAT_EQ(made.front(), 0.25f);
    EXPECT_FLOAT_EQ(made.back(), 0.25f);
    EXPECT_FLOAT_EQ(before[kBefore - 1], 0.5f);
}

// Within a run of like tweens, one the pass must not step (killed, paused, done, with an update callback,
// or linked to an object that has died among tweens linked to a live one) is passed over and the run goes
// on after it.
TEST_F(TweenUpdatePass, ARunGoesOnPastATweenThatIsNotStepped) {
    ObjectHandle live, doomed;
    live.slot = HandleRegistry::Acquire(live.generation);
    struct Case {
        const char* name;
        bool linked;
        std::function<void(Tween)> act;
    };
    const Case cases[] = {
        {"killed", false, [](Tween t) { t.Kill(); }},
        {"paused", false, [](Tween t) { t.Pause(); }},
        {"completed", false, [](Tween t) { t.Complete(); }},
        {"with an update callback", false, [](Tween t) { t.OnUpdate([] {}); }},
        {"linked to an object that died", true, [&doomed](Tween) { HandleRegistry::Release(doomed.slot); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doomed.slot = HandleRegistry::Acquire(doomed.generation);
        float values[5] = {};
        Tween middle;
        for (int i = 0; i < 5; ++i) {
            Tween t = tweens.To([] { return 0.0f; }, [&values, i](float v) { values[i] = v; }, 1.0f, 1.0f);
            if (c.linked) t.SetLink(i == 2 ? doomed : live);
            if (i == 2) middle = t;
        }
        Frame(0.25f);
        c.act(middle);
        Frame(0.25f);
        for (int i : {0, 1, 3, 4}) EXPECT_FLOAT_EQ(values[i], 0.5f) << i;
        if (c.linked) {
            EXPECT_FLOAT_EQ(values[2], 0.25f) << "no write after its object died";
            EXPECT_FALSE(middle.IsActive());
        } else {
            HandleRegistry::Release(doomed.slot);
        }
        tweens.Reset();
    }
    HandleRegistry::Release(live.slot);
}

}  // namespace
