#pragma once

// Strengths of one vibration impulse (Presentation::Impact). The vibration lasts Light 30 ms, Medium
// 40 ms, Heavy 50 ms and Selection 25 ms.
enum class HapticType {
    Light = 0,
    Medium = 1,
    Heavy = 2,
    Selection = 3,
};
