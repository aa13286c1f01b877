#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

class SplineComputer;

// The string gun: winds a spline path round a mesh. Each call lifts and turns `meshTransform` a little
// about its own up axis and casts a ray from the gun along its forward direction; the hit becomes the
// path's next control point. Called once per physics step, the points make a helix of yarn on the
// mesh's surface. Nothing calls it but its driver (the character cooker, or a test).
class StringCreator final : public Behaviour {
public:
    Ref<SplineComputer> stringMesh;  // receives the points; a local-space path keeps them on its object
    Ref<GameObject> meshTransform;   // the turntable that is lifted and turned
    float rotationSpeed = 2250.0f;   // degrees per second about the turntable's own up axis
    float heightSpeed = 0.52f;       // world units per second along the turntable's own up axis
    float pointDistance = 0.03f;     // world units: the least distance between two consecutive points

    // One winding step of one fixed physics step. A miss (or a hit too close to the last point) adds
    // nothing, but the turntable has still risen and turned.
    void ShotWithPoints();
    // True when the path has no points yet, or `position` (world) is more than pointDistance from the
    // world position of its last point.
    bool CanAddPoint(const Vector3& position) const;
};
