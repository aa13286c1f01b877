/*
 * Awake caches the object's rigid body, and React passes launch velocities to it.
 */
#include "PropelRigidbody.h"
#include "platform/physics/Rigidbody.h"

void PropelRigidbody::Awake() { cachedRigidbody3D = GetComponent<Rigidbody>(); }

void PropelRigidbody::React(const Vector3& velocity) {
    if (Rigidbody* body = cachedRigidbody3D.get()) body->SetVelocity(velocity);
}
