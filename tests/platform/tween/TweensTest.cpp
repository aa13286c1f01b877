#include "platform/tween/Tweens.h"
#include <gtest/gtest.h>

namespace {

// The facade is one service for the whole game: what one caller starts, another can cancel by id.
TEST(Tweens, FacadeRunsOneSharedService) {
    Tweens::Reset();
    float alpha = 1.0f;
    int fired = 0;
    Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, 0, 1.0f).SetId(42);  // 0 is a float end here
    Tweens::DelayedCall(0.5f, [&] { ++fired; }).SetId(42);
    Tweens::Update(UpdateType::Normal, 0.25f, 0.25f);
    EXPECT_FLOAT_EQ(alpha, 0.75f);
    EXPECT_TRUE(Tweens::IsTweening(42));
    EXPECT_EQ(Tweens::Kill(42), 2);
    Tweens::Update(UpdateType::Normal, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(alpha, 0.75f);
    EXPECT_EQ(fired, 0);
    Tweens::Reset();
}

}  // namespace
