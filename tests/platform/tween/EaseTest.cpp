#include "platform/tween/Ease.h"
#include <gtest/gtest.h>
#include <cmath>
#include <string>

namespace {

Ease At(int i) { return static_cast<Ease>(i); }

class EveryEase : public ::testing::TestWithParam<int> {};

// A tween lands exactly on its end (and a Restart loop exactly on its start) only if the curve does.
TEST_P(EveryEase, GivesExactlyZeroAtStartAndOneAtEnd) {
    const Ease ease = At(GetParam());
    EXPECT_EQ(EaseEvaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(EaseEvaluate(ease, 1.0f), 1.0f);
    EXPECT_EQ(EaseEvaluate(ease, -0.5f), 0.0f);  // clamped
    EXPECT_EQ(EaseEvaluate(ease, 1.5f), 1.0f);
}

TEST_P(EveryEase, IsContinuousNearTheEnds) {
    const Ease ease = At(GetParam());
    EXPECT_NEAR(EaseEvaluate(ease, 1e-6f), 0.0f, 0.01f);
    EXPECT_NEAR(EaseEvaluate(ease, 1.0f - 1e-6f), 1.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Ease, EveryEase, ::testing::Range(0, kEaseCount),
                         [](const ::testing::TestParamInfo<int>& info) { return "Ease" + std::to_string(info.param); });

// Each family's Out curve is its In curve turned about the centre; its InOut curve is In squeezed into the
// first half (Back and Elastic scale their in-out overshoot and period, so they are left out of that one).
struct Family {
    Ease in, out, inOut;
    bool inOutIsSqueezedIn;
};
const Family kFamilies[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
};

TEST(EaseFamilies, OutMirrorsInAndInOutJoinsBothHalves) {
    for (const Family& f : kFamilies) {
        for (float t = 0.05f; t < 1.0f; t += 0.05f) {
            SCOPED_TRACE(::testing::Message() << "ease " << static_cast<int>(f.in) << " t " << t);
            EXPECT_NEAR(EaseEvaluate(f.out, t), 1.0f - EaseEvaluate(f.in, 1.0f - t), 1e-4f);
            // The in-out curve is symmetric about its centre.
            EXPECT_NEAR(EaseEvaluate(f.inOut, t), 1.0f - EaseEvaluate(f.inOut, 1.0f - t), 1e-4f);
            if (f.inOutIsSqueezedIn && t < 0.5f) {
                EXPECT_NEAR(EaseEvaluate(f.inOut, t), 0.5f * EaseEvaluate(f.in, 2.0f * t), 1e-4f);
            }
        }
        EXPECT_NEAR(EaseEvaluate(f.inOut, 0.5f), 0.5f, 1e-5f);
    }
}

// Values worked out from the textbook formulas by hand.
struct Known {
    Ease ease;
    float t;
    float expected;
};
const Known kKnown[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InSine, 0.5f, 0.2928932f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InBack, 0.5f, -0.0876975f},  // 2.70158 / 8 - 1.70158 / 4: the back overshoot constant
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.9f, 0.988125f},
};

TEST(EaseValues, MatchTheStandardFormulas) {
    for (const Known& k : kKnown) {
        EXPECT_NEAR(EaseEvaluate(k.ease, k.t), k.expected, 1e-5f) << "ease " << static_cast<int>(k.ease);
    }
}

TEST(EaseValues, BackOvershootsByAboutTenPercent) {
    float lowest = 0.0f;
    for (float t = 0.0f; t <= 1.0f; t += 0.001f) lowest = std::fmin(lowest, EaseEvaluate(Ease::InBack, t));
    EXPECT_NEAR(lowest, -0.1f, 0.002f);
}

}  // namespace
