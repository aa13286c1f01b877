#include "FrameClock.h"
#include <algorithm>
#include <cmath>

FrameClock FrameClock::Jittered(uint64_t seed) {
    FrameClock clock;
    clock._jittered = true;
    clock._random.seed(seed);
    return clock;
}

float FrameClock::Next() {
    if (!_jittered) return kSteady;
    // A uniform draw on [0, 1) from the top 24 bits, the same on every standard library.
    const double u = static_cast<double>(_random() >> 40) / static_cast<double>(1u << 24);
    const double lo = std::log(static_cast<double>(kShortest));
    const double hi = std::log(static_cast<double>(kLongest));
    return std::clamp(static_cast<float>(std::exp(lo + u * (hi - lo))), kShortest, kLongest);
}
