#include "app/FrameClock.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>

// The headless clock: steady 1/60 s, or seeded jittery frames from 1/120 s to 1/3 s, half of them
// longer than 1/20 s, the same for the same seed.
TEST(FrameClockTest, SteadyOrSeededJitterWithinItsRange) {
    FrameClock steady;
    EXPECT_FALSE(steady.jittered());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(steady.Next(), 1.0f / 60.0f);

    FrameClock a = FrameClock::Jittered(7), b = FrameClock::Jittered(7), c = FrameClock::Jittered(8);
    std::vector<float> times;
    bool differs = false;
    for (int i = 0; i < 4000; ++i) {
        const float t = a.Next();
        EXPECT_EQ(t, b.Next());
        differs = differs || t != c.Next();
        times.push_back(t);
    }
    EXPECT_TRUE(differs) << "another seed, other frames";
    const auto [lo, hi] = std::minmax_element(times.begin(), times.end());
    EXPECT_GE(*lo, FrameClock::kShortest);
    EXPECT_LE(*hi, FrameClock::kLongest);
    EXPECT_LT(*lo, 1.0f / 100.0f);
    EXPECT_GT(*hi, 0.3f);
    std::nth_element(times.begin(), times.begin() + 2000, times.end());
    EXPECT_NEAR(times[2000], 1.0f / 20.0f, 0.005f) << "the median frame";
}
