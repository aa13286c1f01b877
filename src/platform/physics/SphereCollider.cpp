/*
 * Answers a sphere's bounds, closest-point and volume queries and builds its Bullet shape, all
 * from one world radius.
 */
#include "SphereCollider.h"
#include <btBulletCollisionCommon.h>
#include <algorithm>
#include <cmath>

namespace {
constexpr float kMinRadius = 1e-4f;
}

// Absolute values keep mirrored scales positive: radius 0.5 at scale (1, -3, 2) gives 1.5.
float SphereCollider::WorldRadius(const Vector3& scale) const {
    return std::fabs(radius) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

Bounds SphereCollider::WorldBounds(const Frame& frame) const {
    const float r = WorldRadius(frame.scale);
    return Bounds(frame.position, Vector3(2 * r, 2 * r, 2 * r));
}

Vector3 SphereCollider::WorldClosestPoint(const Frame& frame, const Vector3& position) const {
    const float r = WorldRadius(frame.scale);
    const Vector3 d = position - frame.position;
    const float dist = d.magnitude();
    // Also keeps a zero distance out of the division below.
    if (dist <= r) return position;
    return frame.position + d * (r / dist);
}

float SphereCollider::Volume(const Vector3& scale) const {
    const float r = WorldRadius(scale);
    return 4.18879f * r * r * r;
}

// Null means current was resized in place; a new shape comes back only when current is null or not
// a sphere. Storing the unscaled radius resets ShapeFieldsChanged.
std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(btCollisionShape* current, const Vector3& scale, bool) {
    _builtRadius = radius;
    const float r = std::max(WorldRadius(scale), kMinRadius);
    if (current == nullptr || current->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return std::make_unique<btSphereShape>(r);
    static_cast<btSphereShape*>(current)->setUnscaledRadius(r);
    return nullptr;
}
