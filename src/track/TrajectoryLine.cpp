/*
 * Steps a launch velocity from TrajectoryMath forward under gravity, collecting one point per
 * step.
 */
#include "TrajectoryLine.h"
#include "TrajectoryMath.h"
#include "platform/physics/Physics.h"

void TrajectoryLine::GetPositions(const Vector3& startPoint, const Vector3& endPoint, float time, std::vector<Vector3>& out) {
    out.clear();
    const Vector3 v = TrajectoryMath::CalculateVelocity(startPoint, endPoint, time);
    const float speed = v.magnitude();
    const int n = static_cast<int>(speed - 0.5f);  // truncated toward zero: none below 1.5
    // Past this check speed is at least 1.5, so the division for dt cannot be by zero.
    if (n <= 0) return;
    if (v.x == 0.0f && v.z == 0.0f) {
        out.assign(static_cast<size_t>(n), Vector3::zero());
        return;
    }
    const Vector3 g = Physics::gravity();
    // A speed of 20 and a time of 2 give 19 points 0.1 s apart, the last at 1.9 s.
    const float dt = time / speed;
    Vector3 p = startPoint;
    Vector3 u = v;
    out.reserve(static_cast<size_t>(n));
    for (int k = 1; k <= n; ++k) {
        // Uses u before it is updated; with constant gravity this step is exact.
        p = p + u * dt + g * (0.5f * dt * dt);
        u = u + g * dt;
        out.push_back(p);
    }
}

std::vector<Vector3> TrajectoryLine::GetPositions(const Vector3& startPoint, const Vector3& endPoint, float time) {
    std::vector<Vector3> out;
    GetPositions(startPoint, endPoint, time, out);
    return out;
}
