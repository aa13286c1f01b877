#pragma once
#include "platform/math/Vector3.h"
#include <span>

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, as the receiving side sees it: the normal points from the
// other collider towards this one (a body resting on the ground hears an upward normal).
struct ContactPoint {
    Vector3 point;               // world units, midway between the two surfaces
    Vector3 normal;              // unit length
    float separation = 0.0f;     // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter / OnCollisionExit receive: the other side of a touching pair of solid
// colliders. Valid only during the call; the contact list lives in the physics world's reused buffer.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the body the other collider belongs to, or null
    GameObject* gameObject = nullptr;  // the other body's object, or the other collider's object without one
    Transform* transform = nullptr;    // transform of gameObject
    // The other body's velocity minus this one's at the start of the step that made the contact,
    // world units per second (a ball dropping onto the ground hears an upward value).
    Vector3 relativeVelocity;
    std::span<const ContactPoint> contacts;  // empty for an exit

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};
