#pragma once
#include "flow/Colors.h"
#include "platform/math/Vector3.h"
#include <functional>

class Transform;

// The calls the player's runner makes into the presentation that sits beside it: the cameras, the
// effects, the speed lines and the vibration. Each owner fills its hook in when it wakes (the camera
// for the wall and finish cameras, the effects manager for bursts and speed lines, the haptics for
// the pulses). An empty hook does nothing, so a runner works on its own in tools and tests; only the
// vibration has a working default. Main thread only.
struct RunnerHooks {
    // Haptic strengths of the runner's pulses; heavy matches the body's (BodyHooks::kHeavyStrength).
    static constexpr int kSelection = 0;
    static constexpr int kMedium = 1;
    static constexpr int kHeavy = 2;

    // One haptic pulse of `strength`. Default: the device's motor at that strength.
    std::function<void(int strength)> impact;
    // The phone's plain vibration (the race finish). Default: one heavy pulse.
    std::function<void()> vibrate;
    // The wall camera of a wall zone, on entering (true) and on leaving (false).
    std::function<void(bool on)> setWallCamera;
    // The finish camera of a race finish.
    std::function<void()> finishRaceCamera;
    // Speed lines at a strength: 0 off, 1 on the motorcycle, 20 in fever.
    std::function<void(float amount)> setSpeedLines;
    // The burst of a collected gem, and the gem blast of a won race, at world positions.
    std::function<void(const Vector3& position)> collectedGemFX;
    std::function<void(const Vector3& position)> gemBlast;
    // The "wrong pickup" burst of a ball that hits a bonus box: colour, particle count, uniform scale.
    std::function<void(const Vector3& position, Colors color, int particles, float scale)> collectedWrongFX;
    // The colour-change flash of a shine, parented to `parent`; `fever` picks the fever look.
    std::function<void(const Vector3& position, Colors color, Transform* parent, bool fever)> changedColorFX;
    // Ends every running power-up (the run finish): the power-up controller fills this in.
    std::function<void()> disablePowerUps;
    // The roll camera of the final roll (on true).
    std::function<void(bool on)> rollCamera;
    // The finish light of the runner's finish look.
    std::function<void()> finalLight;

    static RunnerHooks& Get();
    // Back to empty hooks and the default vibration (tests).
    static void Reset();
};
