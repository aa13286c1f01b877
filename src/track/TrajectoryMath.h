#pragma once
#include "platform/math/Vector3.h"

// Ballistic launches: the velocity that carries a body from one point to another in a given time under
// the physics gravity. Both runners launch from jump pads with it, the cannons may too.
//
// Units: world units, seconds, world units per second. Gravity is read from Physics::gravity() (the
// run sets (0, −26.9, 0)); only its magnitude is used, acting along −y.
class TrajectoryMath {
public:
    // Within this horizontal distance (world units) of the start, a target is reached by a launch
    // straight up: the body arrives at the target's height, not at the target.
    static constexpr float verticalOnlyMin = 0.5f;

    // The launch velocity v such that a body at startPoint with velocity v is at endPoint after `time`
    // seconds (or, for a target too close, at its height straight above the start). A time that is not
    // above 0 (or not finite) reaches nowhere: the result is zero, so nothing is launched.
    static Vector3 CalculateVelocity(const Vector3& startPoint, const Vector3& endPoint, float time);
    // The horizontal distance between the two points is at most verticalOnlyMin (exactly 0.5 counts).
    static bool TargetTooClose(const Vector3& startPoint, const Vector3& endPoint);
    // The gravity magnitude the launches use, world units/s².
    static float Gravity();
};
