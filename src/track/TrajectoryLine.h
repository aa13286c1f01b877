#pragma once
#include "platform/math/Vector3.h"
#include <vector>

// Samples the flight of a launch (TrajectoryMath::CalculateVelocity) into points, for the objects a
// propulsion pad lays along it and for editing tools that draw it.
class TrajectoryLine {
public:
    // The positions of the flight from startPoint to endPoint in `time` at times dt, 2 dt, … n dt, with
    // dt = time / |v| and n = the integer part of |v| − 0.5: they end just before the landing. A launch
    // straight up gives n points at the origin (tools draw a vertical arrow for it); a time that is not
    // above 0 gives none. Fills `out` (cleared first) so a caller can reuse its storage.
    static void GetPositions(const Vector3& startPoint, const Vector3& endPoint, float time, std::vector<Vector3>& out);
    static std::vector<Vector3> GetPositions(const Vector3& startPoint, const Vector3& endPoint, float time);
};
