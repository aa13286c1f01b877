#include "CapsuleCollider.h"
#include <new>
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

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(btCollisionShape* current, const Vector3& scale, bool) {
    // A capsule keeps its radius as its collision margin, which Bullet fixes at construction. A capsule
    // along the same axis is built again in its own storage, so a growing body (the runner's capsule and
    // bones scale with it every frame) allocates nothing; a new axis needs a new shape.
    _builtRadius = radius;
    _builtHeight = height;
    _builtDirection = direction;
    const Dimensions d = WorldDimensions(scale);
    const float r = std::max(d.radius, kMinRadius);
    const float segment = 2.0f * d.halfSegment;
    if (current != nullptr && current->getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
        static_cast<btCapsuleShape*>(current)->getUpAxis() == d.axis) {
        void* storage = current;
        void* owner = current->getUserPointer();
        switch (d.axis) {
            case 0: static_cast<btCapsuleShapeX*>(current)->~btCapsuleShapeX(); new (storage) btCapsuleShapeX(r, segment); break;
            case 2: static_cast<btCapsuleShapeZ*>(current)->~btCapsuleShapeZ(); new (storage) btCapsuleShapeZ(r, segment); break;
            default: static_cast<btCapsuleShape*>(current)->~btCapsuleShape(); new (storage) btCapsuleShape(r, segment); break;
        }
        current->setUserPointer(owner);
        return nullptr;
    }
    switch (d.axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, segment);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, segment);
        default: return std::make_unique<btCapsuleShape>(r, segment);
    }
}
