#pragma once
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

enum class SplineDirection { Forward, Backward };  // toward percent 1, toward percent 0

// The path at one place, in world space.
struct SplineSample {
    Vector3 position;
    Vector3 direction = Vector3::forward();  // unit tangent toward percent 1
    Vector3 normal = Vector3::up();          // unit, perpendicular to direction
    float size = 1.0f;
    Color color = Color::white();
    double percent = 0.0;  // 0 at the start, 1 at the end, proportional to the distance along the path

    Vector3 right() const { return Vector3::Cross(normal, direction); }
    Quaternion rotation() const { return Quaternion::LookRotation(direction, normal); }
};
