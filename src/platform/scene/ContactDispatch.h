#pragma once

class GameObject;
class Collider;
struct Collision;

// How physics delivers contacts: to every component of an active object, enabled or not.
class ContactDispatch {
public:
    static void TriggerEnter(GameObject& receiver, Collider* other);
    static void TriggerExit(GameObject& receiver, Collider* other);
    static void CollisionEnter(GameObject& receiver, const Collision& collision);
    static void CollisionExit(GameObject& receiver, const Collision& collision);
};
