/*
 * Forwards each static call to the one PhysicsWorld, which holds the state and is created by the
 * first call that needs it.
 */
#include "Physics.h"
#include "PhysicsWorld.h"

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(const Vector3& g) { PhysicsWorld::Get().SetGravity(g); }

// Pairs already found are judged anew at the next sync, not here; an index outside 0–31 changes
// nothing.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld::Get().GetIgnoreLayerCollision(layer1, layer2);
}

// On a miss the old contents of hit stay, so read it only when this returns true.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, RaycastHit& hit) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, &hit);
}
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, nullptr);
}
// The list is emptied first, even when a zero direction ends the query at once.
int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                        std::vector<RaycastHit>& hits) {
    return PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, layerMask, hits);
}
int Physics::OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& results) {
    return PhysicsWorld::Get().OverlapSphere(center, radius, layerMask, results);
}

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }
bool Physics::autoSyncTransforms() { return PhysicsWorld::Get().autoSyncTransforms; }
// While false, queries see colliders where the last sync put them.
void Physics::SetAutoSyncTransforms(bool value) { PhysicsWorld::Get().autoSyncTransforms = value; }
