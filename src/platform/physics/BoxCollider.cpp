#include "BoxCollider.h"
#include "BulletMath.h"
#include <btBulletCollisionCommon.h>
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace {
constexpr float kMinHalfExtent = 1e-4f;  // a flat box still has a little thickness in the simulation
constexpr float kDefaultMargin = 0.04f;
}  // namespace

Vector3 BoxCollider::HalfExtents(const Vector3& scale) const {
    return Vector3(glm::abs(static_cast<const glm::vec3&>(Vector3::Scale(size, scale)))) * 0.5f;
}

Bounds BoxCollider::WorldBounds(const Frame& frame) const {
    const Vector3 h = HalfExtents(frame.scale);
    const glm::mat3 r = glm::mat3_cast(static_cast<const glm::quat&>(frame.rotation));
    Vector3 e;
    for (int i = 0; i < 3; ++i) e[i] = std::fabs(r[0][i]) * h.x + std::fabs(r[1][i]) * h.y + std::fabs(r[2][i]) * h.z;
    Bounds b;
    b.center = frame.position;
    b.extents = e;
    return b;
}

Vector3 BoxCollider::WorldClosestPoint(const Frame& frame, const Vector3& position) const {
    const Vector3 h = HalfExtents(frame.scale);
    Vector3 local = frame.ToLocal(position);
    for (int i = 0; i < 3; ++i) local[i] = std::clamp(local[i], -h[i], h[i]);
    return frame.ToWorld(local);
}

float BoxCollider::Volume(const Vector3& scale) const {
    const Vector3 h = HalfExtents(scale);
    return 8.0f * h.x * h.y * h.z;
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(btCollisionShape* current, const Vector3& scale, bool) {
    _builtSize = size;
    const Vector3 h = glm::max(static_cast<const glm::vec3&>(HalfExtents(scale)), glm::vec3(kMinHalfExtent));
    if (current == nullptr || current->getShapeType() != BOX_SHAPE_PROXYTYPE) {
        return std::make_unique<btBoxShape>(ToBullet(h));
    }
    // In place, so a box whose scale is tweened does not allocate each step. Bullet keeps the margin
    // inside the box; small boxes get a smaller one, as its constructor does.
    auto* box = static_cast<btBoxShape*>(current);
    const float margin = std::min(kDefaultMargin, 0.1f * std::min({h.x, h.y, h.z}));
    box->setMargin(margin);
    box->setImplicitShapeDimensions(ToBullet(h) - btVector3(margin, margin, margin));
    return nullptr;
}
