#pragma once
#include "flow/HapticType.h"

// The game's vibration: at most one impulse every 0.15 s of real time, none while the player's vibration
// switch ("VIBRATIONS") is off. An impulse is one pulse of the haptics device as long as its type says
// (Light 30 ms, Medium 40 ms, Heavy 50 ms, Selection 25 ms); on a desktop the window turns it into a
// gamepad rumble, and a headless run only counts it.
class Haptics {
public:
    // Real seconds (unscaled time) before which no impulse is sent. A refused impulse leaves it alone;
    // a sent one, or one dropped by the switch, moves it 0.15 s on.
    static inline float lastTimeImpact = 0.0f;
    static constexpr float kCooldown = 0.15f;

    static void Impact(HapticType type);
    static int Milliseconds(HapticType type);
    static void Reset() { lastTimeImpact = 0.0f; }  // a new game clock (tests, a second game in one process)
};
