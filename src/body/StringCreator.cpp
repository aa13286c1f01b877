/*
 * Moves the target first and then casts the ray at it, so each call appends at most one point,
 * spaced against the last point alone and not against earlier turns.
 */
#include "StringCreator.h"
#include "platform/physics/Physics.h"
#include "platform/spline/SplineComputer.h"
#include "platform/time/Time.h"

void StringCreator::ShotWithPoints() {
    const float dt = Time::fixedDeltaTime();
    if (meshTransform) {
        Transform& table = meshTransform->transform();
        table.Translate(Vector3::up() * (heightSpeed * dt), Space::Self);
        // With a step of 0.02 s the default speeds turn the table 45 degrees and lift it 0.0104
        // units, so eight calls make one full turn.
        table.Rotate(Vector3::up(), rotationSpeed * dt, Space::Self);
    }
    RaycastHit hit;
    if (!Physics::Raycast(transform().position(), transform().forward(), Physics::kInfinity,
                          Physics::kDefaultRaycastLayers, hit)) {
        return;
    }
    if (!stringMesh || !CanAddPoint(hit.point)) return;
    SplinePoint point(hit.point, Color(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, hit.normal);
    stringMesh->SetPoint(stringMesh->pointCount(), point, SplineComputer::Space::World);
}

bool StringCreator::CanAddPoint(const Vector3& position) const {
    if (!stringMesh || stringMesh->pointCount() == 0) return true;
    const Vector3 last = stringMesh->GetPointPosition(stringMesh->pointCount() - 1, SplineComputer::Space::World);
    return Vector3::Distance(position, last) > pointDistance;
}
