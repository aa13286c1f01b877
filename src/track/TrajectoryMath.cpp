/*
 * Solves motion under constant gravity for the launch velocity, dropping the horizontal part when
 * the target is too close.
 */
#include "TrajectoryMath.h"
#include "platform/physics/Physics.h"
#include <cmath>

float TrajectoryMath::Gravity() { return Physics::gravity().magnitude(); }

bool TrajectoryMath::TargetTooClose(const Vector3& startPoint, const Vector3& endPoint) {
    // Takes the start's height, so only horizontal distance counts.
    const Vector3 level(endPoint.x, startPoint.y, endPoint.z);
    return Vector3::Distance(level, startPoint) <= verticalOnlyMin;
}

Vector3 TrajectoryMath::CalculateVelocity(const Vector3& startPoint, const Vector3& endPoint, float time) {
    // No time to get there: dividing by it would give an infinite launch.
    if (!(time > 0.0f) || !std::isfinite(time)) return Vector3::zero();
    const bool tooClose = TargetTooClose(startPoint, endPoint);
    const float g = Gravity();
    Vector3 v;
    v.x = tooClose ? 0.0f : (endPoint.x - startPoint.x) / time;
    // The second term makes up for the fall: with gravity 26.9, a 1 s flight between equal heights
    // needs 13.45 upward.
    v.y = (endPoint.y - startPoint.y) / time + 0.5f * g * time;
    v.z = tooClose ? 0.0f : (endPoint.z - startPoint.z) / time;
    return v;
}
