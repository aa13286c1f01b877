#pragma once
#include <cstdint>

// Easing curves. A curve maps the linear progress t of one tween loop (0 at its start, 1 at its end) to
// the eased progress that the value is interpolated with. Every curve gives exactly 0 at t = 0 and exactly
// 1 at t = 1, so a tween always lands on its end value; Back and Elastic overshoot in between (Back by
// the classic 1.70158), so eased progress may leave [0, 1]. Tweens use Linear unless told otherwise.
enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Eased progress for linear progress t; t is clamped to [0, 1].
float EaseEvaluate(Ease ease, float t);
