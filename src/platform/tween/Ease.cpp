/*
 * Computes eased progress from a curve and linear progress. The evaluator settles both ends first,
 * then picks one formula, with shared helpers for the polynomial and bounce families. An "out"
 * curve is its "in" curve turned half round, 1 - in(1 - t), and an "in-out" curve joins two
 * half-size pieces that meet at 0.5. Nothing is stored between calls.
 */
#include "Ease.h"
#include "platform/math/Mathf.h"
#include <cmath>

namespace {

constexpr float kBack = 1.70158f;            // overshoot of In/OutBack: about 10 % past the end
constexpr float kBackInOut = kBack * 1.525f;  // the in-out curve scales it so each half overshoots alike
constexpr float kElasticPeriod = 2.0f * Mathf::PI / 3.0f;
constexpr float kElasticInOutPeriod = 2.0f * Mathf::PI / 4.5f;

// Four parabolas with the same steepness n = d * d, so that neighbours meet at exactly 1. The
// second has its low point 0.75 at t = 1.5 / d and its edges 0.5 / d away, where n * t * t adds
// 0.25.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// 1 - (1 - t)^power, the "out" half of the polynomial families.
float OutPower(float t, int power) {
    const float u = 1.0f - t;
    float p = u;
    for (int i = 1; i < power; ++i) p *= u;
    return 1.0f - p;
}

float InPower(float t, int power) {
    // Starts with one factor in place, so the loop adds power - 1 more; power must be at least 1.
    float p = t;
    for (int i = 1; i < power; ++i) p *= t;
    return p;
}

float InOutPower(float t, int power) {
    if (t < 0.5f) {
        float p = 1.0f;
        // The loop gives 2^power, and the 0.5 below takes one factor back. For power 2 and t =
        // 0.25: 0.5 * 4 * 0.0625 = 0.125; the other half gives 0.875 at t = 0.75.
        for (int i = 0; i < power; ++i) p *= 2.0f;  // 2^(power-1) * t^power
        return 0.5f * p * InPower(t, power);
    }
    const float u = -2.0f * t + 2.0f;
    return 1.0f - 0.5f * InPower(u, power);
}

}  // namespace

float EaseEvaluate(Ease ease, float t) {
    // Exact ends for every curve: tweens land on their end value and loops restart on their start value.
    if (t <= 0.0f) return 0.0f;
    // Some formulas miss their ends slightly: InExpo would give 2^-10, about 0.001, at t = 0.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * Mathf::PI * 0.5f);
    case Ease::OutSine: return std::sin(t * Mathf::PI * 0.5f);
    case Ease::InOutSine: return -(std::cos(Mathf::PI * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return InPower(t, 2);
    case Ease::OutQuad: return OutPower(t, 2);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return OutPower(t, 3);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return OutPower(t, 4);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InQuint: return InPower(t, 5);
    case Ease::OutQuint: return OutPower(t, 5);
    case Ease::InOutQuint: return InOutPower(t, 5);
    case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                        : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
    // Dips to about -0.1 near t = 0.42 before it rises; OutBack mirrors this with a peak of about
    // 1.1 near t = 0.58.
    case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    // u runs from 0 to 1 in the first half and from -1 to 0 in the second; both give 0.5 at t =
    // 0.5.
    case Ease::InOutBack: {
        if (t < 0.5f) {
            const float u = 2.0f * t;
            return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f;
        }
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) * 0.5f;
    }
    // The offset 10.75 puts the sine at -1 when t = 1, so the growing swing ends on 1. One swing
    // lasts 0.3 of t.
    case Ease::InElastic:
        return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElasticPeriod);
    case Ease::OutElastic:
        return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElasticPeriod) + 1.0f;
    // The offset 11.125 puts the sine at -1 at t = 0.5, where both halves give 0.5.
    case Ease::InOutElastic:
        return t < 0.5f
                   ? -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOutPeriod)) * 0.5f
                   : std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOutPeriod) * 0.5f +
                         1.0f;
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached by a value outside the enum, which then acts as Linear.
    return t;
}
