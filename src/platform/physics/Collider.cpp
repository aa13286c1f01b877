/*
 * Ties a collider's life to the physics world: enabling registers it, disabling or destroying
 * unregisters it. Geometry queries build a fresh frame from the transform and pass it to the
 * concrete shape.
 */
#include "Collider.h"
#include "PhysicsWorld.h"
#include "Rigidbody.h"
#include "platform/scene/GameObject.h"
#include <btBulletCollisionCommon.h>

Collider::Collider() { PhysicsWorld::Get().NoteCreated(*this); }

Collider::~Collider() {
    PhysicsWorld::Get().NoteGone(*this);
    // Normally gone already (OnDisable runs before a destroy); this covers a world torn down at exit.
    if (_registryIndex >= 0) PhysicsWorld::Get().Unregister(*this, false);
}

void Collider::OnEnable() { PhysicsWorld::Get().Register(*this); }

void Collider::OnDisable() { PhysicsWorld::Get().Unregister(*this, true); }

Collider::Frame Collider::ShapeFrame() const {
    const Transform& t = transform();
    return {t.TransformPoint(center), t.rotation(), t.lossyScale()};
}

Bounds Collider::bounds() const { return WorldBounds(ShapeFrame()); }

Vector3 Collider::ClosestPoint(const Vector3& position) const { return WorldClosestPoint(ShapeFrame(), position); }

// A placed collider answers from the cached _body, null when it stands alone. One registered but
// not yet placed asks the world, and an unregistered one searches its object and parents.
Rigidbody* Collider::attachedRigidbody() const {
    if (_placement != Placement::None) return _body;
    if (_registryIndex >= 0) return PhysicsWorld::Get().FindBody(*this);
    return gameObject().GetComponentInParent<Rigidbody>();
}

void Collider::LeaveSimulation() {
    if (_registryIndex >= 0) PhysicsWorld::Get().Unregister(*this, false);
}
