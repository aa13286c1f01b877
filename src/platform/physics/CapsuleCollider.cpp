#include "CapsuleCollider.h"
#include <btBulletCollisionCommon.h>
#include <algorithm>
#include <cmath>

namespace {
constexpr float kMinRadius = 1e-4f;
}

CapsuleCollider::Dimensions CapsuleCollider::WorldDimensions(const Vector3& scale) const {
    Dimensions d;
    d.axis = std::clamp(direction, 0, 2);
    const int u = (d.axis + 1) % 3, v = (d.axis + 2) % 3;
    d.radius = std::fabs(radius) * std::max(std::fabs(scale[u]), std::fabs(scale[v]));
    const float halfTotal = 0.5f * std::fabs(height * scale[d.axis]);
    d.halfSegment = std::max(0.0f, halfTotal - d.radius);
    return d;
}

Bounds CapsuleCollider::WorldBounds(const Frame& frame) const {
    const Dimensions d = WorldDimensions(frame.scale);
    Vector3 axis;
    axis[d.axis] = d.halfSegment;
    const Vector3 tip = frame.rotation * axis;
    const Vector3 e = Vector3(glm::abs(static_cast<const glm::vec3&>(tip))) + Vector3(d.radius, d.radius, d.radius);
    Bounds b;
    b.center = frame.position;
    b.extents = e;
    return b;
}

Vector3 CapsuleCollider::WorldClosestPoint(const Frame& frame, const Vector3& position) const {
    const Dimensions d = WorldDimensions(frame.scale);
    const Vector3 local = frame.ToLocal(position);
    Vector3 onSegment;
    onSegment[d.axis] = std::clamp(local[d.axis], -d.halfSegment, d.halfSegment);
    const Vector3 off = local - onSegment;
    const float dist = off.magnitude();
    if (dist <= d.radius) return position;
    return frame.ToWorld(onSegment + off * (d.radius / dist));
}

float CapsuleCollider::Volume(const Vector3& scale) const {
    const Dimensions d = WorldDimensions(scale);
    return 3.14159265f * d.radius * d.radius * (2.0f * d.halfSegment) + 4.18879f * d.radius * d.radius * d.radius;
}

namespace {
// A capsule that can be resized where it stands. Bullet's capsule keeps its radius as its collision
// margin and fixes both at construction; this one writes them again, so a capsule on an object whose
// scale changes every step (a growing runner's bones) keeps its shape, its place in its body and the
// body's place in the world.
class ResizableCapsule final : public btCapsuleShape {
public:
    ResizableCapsule(int axis, float radius, float segment) {
        m_upAxis = axis;
        Resize(radius, segment);
    }
    void Resize(float radius, float segment) {
        m_collisionMargin = radius;
        btVector3 d(radius, radius, radius);
        d[m_upAxis] = 0.5f * segment;
        m_implicitShapeDimensions = d;
    }
};
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(btCollisionShape* current, const Vector3& scale, bool) {
    _builtRadius = radius;
    _builtHeight = height;
    _builtDirection = direction;
    const Dimensions d = WorldDimensions(scale);
    const float r = std::max(d.radius, kMinRadius);
    const float segment = 2.0f * d.halfSegment;
    // Every capsule this collider builds is a ResizableCapsule, so a capsule of the same axis is one.
    if (current != nullptr && current->getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
        static_cast<btCapsuleShape*>(current)->getUpAxis() == d.axis) {
        static_cast<ResizableCapsule*>(current)->Resize(r, segment);
        return nullptr;
    }
    return std::make_unique<ResizableCapsule>(d.axis, r, segment);
}
