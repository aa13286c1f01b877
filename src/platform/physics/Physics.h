#pragma once
#include "platform/math/Vector3.h"
#include <vector>

class Collider;
class Rigidbody;
class Transform;

// A ray's hit: the nearest surface along the ray within its length.
struct RaycastHit {
    Vector3 point;                   // world units
    Vector3 normal;                  // unit normal of the surface hit, facing the ray's origin
    float distance = 0.0f;           // from the ray's origin to point
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, or null
    Transform* transform = nullptr;  // the body's transform, or the collider's without a body
};

// The game's entry to physics: world gravity, which layers collide, ray casts and overlap queries.
// Queries see every enabled collider in an active object, triggers included, and first push the
// transforms that code moved since the last physics step, so a collider moved this frame is hit where
// it now is (SetAutoSyncTransforms(false) leaves that to the step). A ray that starts inside a convex
// collider does not hit that collider.
class Physics {
public:
    static constexpr int kAllLayers = ~0;
    static constexpr int kIgnoreRaycastLayer = 1 << 2;
    static constexpr int kDefaultRaycastLayers = ~kIgnoreRaycastLayer;
    static constexpr float kInfinity = 1e30f;  // "no length limit"; rays are cut at 100 000 units

    // World units per second squared; (0, −9.81, 0) until the game sets its own.
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    // The layer collision matrix: pairs of layers that never touch (contacts and triggers both).
    // Every pair collides until told otherwise. Queries are filtered by their mask only.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // The nearest hit along direction (normalised here) within maxDistance, against colliders whose
    // object's layer is in layerMask.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                        RaycastHit& hit);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers);
    // Every collider along the ray, once each at its nearest hit, nearest first. Returns the count.
    static int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                          std::vector<RaycastHit>& hits);
    // Colliders touching or inside the sphere, in creation order. Returns the count.
    static int OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& results);

    // Pushes moved transforms into the simulation now (each step does it, and queries unless told not to).
    static void SyncTransforms();
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool value);
};
