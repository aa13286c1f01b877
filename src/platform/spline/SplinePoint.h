#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

// A control point of a spline path, in the path's space (world, or local to the path's object).
struct SplinePoint {
    Vector3 position;
    Vector3 normal = Vector3::up();  // the path's up at this point; samples keep it perpendicular to the path
    float size = 1.0f;               // thickness multiplier that generators and followers read
    Color color = Color::white();
    // Bezier handles as offsets from `position` (zero = no pull, a straight start or end of the segment):
    // `tangent` shapes the segment arriving at this point, `tangent2` the one leaving it.
    Vector3 tangent;
    Vector3 tangent2;

    SplinePoint() = default;
    explicit SplinePoint(const Vector3& p, const Color& c = Color::white(), float s = 1.0f,
                         const Vector3& n = Vector3::up())
        : position(p), normal(n), size(s), color(c) {}
};
