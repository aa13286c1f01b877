#pragma once
#include "ContactTracker.h"
#include "platform/math/Vector3.h"
#include "platform/time/IPhysicsStep.h"
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class btBroadphaseProxy;
class btCollisionObject;
class btCollisionShape;
class btDiscreteDynamicsWorld;
class Collider;
class GameObject;
class Rigidbody;
struct RaycastHit;

// The simulation behind Physics, over Bullet. The main loop calls Simulate once per physics step:
//   1. sync: transforms that changed since the last sync (code, tweens, parents moving) are pushed into
//      the simulation — static colliders, triggers, kinematic bodies, and dynamic bodies (a teleport
//      that keeps their velocity); changed collider fields and attachments are applied;
//   2. one Bullet step of exactly dt;
//   3. dynamic bodies' poses are written back to their transforms, parents before children, and the
//      written version is remembered so the write is not mistaken for a code move;
//   4. contacts are read and their callbacks delivered (ContactTracker).
//
// How the game's objects map onto Bullet:
//   - a Rigidbody is one btRigidBody whose shape is a compound of every solid collider on its object
//     and its children (down to, not into, a child with its own body), placed relative to the centre
//     of mass; a single collider centred on the centre of mass is used as the shape itself; with no
//     solid collider the body has an empty shape and still moves;
//   - every trigger is a btCollisionObject of its own without contact response; one that belongs to a
//     body follows it through the transforms (pushed each step the body moved);
//   - a solid collider without a body is a static btCollisionObject.
// Contacts are per pair of colliders: the compound child a contact point names is mapped back to its
// collider, so a body's child collider reports its own contacts.
class PhysicsWorld final : public IPhysicsStep {
public:
    static PhysicsWorld& Get();
    ~PhysicsWorld() override;

    // Queries push moved transforms first (about 10 ns per collider when nothing moved). Off, they see
    // the world as the last physics step (or SyncTransforms) left it.
    bool autoSyncTransforms = true;

    void Simulate(float dt) override;
    // Forgets every collider and body and starts a fresh simulation with default gravity and a full
    // collision matrix (tests). Colliders still enabled stay out until they are enabled again.
    void Reset();
    void SyncTransforms();

    Vector3 gravity() const { return _gravity; }
    void SetGravity(const Vector3& g) { _gravity = g; }
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, RaycastHit* hit);
    int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                   std::vector<RaycastHit>& hits);
    int OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& results);

    int colliderCount() const { return static_cast<int>(_colliders.size()); }
    int bodyCount() const { return static_cast<int>(_bodies.size()); }
    size_t touchingPairCount() const { return _contacts.pairCount(); }

private:
    friend class Collider;
    friend class Rigidbody;
    struct Bullet;         // the Bullet world and its parts
    struct PairFilter;     // broadphase pair rules
    struct RayCollector;   // ray query results
    struct SphereCollector;

    // What the pair rules need to know about one simulation object.
    struct Traits {
        Rigidbody* body = nullptr;  // the body the object is or belongs to
        uint32_t layers = 0;        // layer bits of its colliders
        uint32_t collidesWith = 0;  // layers any of them collides with
        bool trigger = false;
        bool dynamic = false;
    };
    static Traits TraitsOf(const btCollisionObject& obj);
    static bool PairAllowed(const Traits& a, const Traits& b);
    static bool ChildShapesCollide(const btCollisionShape* s0, const btCollisionShape* s1);
    static Collider* ColliderOf(const btCollisionObject& obj, int childIndex);
    bool ContactAllowed(const Collider& a, const Collider& b) const;

    PhysicsWorld();
    btDiscreteDynamicsWorld& Bt();
    void CreateBullet();
    void Forget();

    // Every collider and body made counts towards the registries' room (see KeepRoom).
    void NoteCreated(const Collider& c);
    void NoteCreated(const Rigidbody& b);
    void NoteGone(const Collider& c);
    void NoteGone(const Rigidbody& b);
    void Register(Collider& c);
    void Unregister(Collider& c, bool deliverExits);
    void Register(Rigidbody& b);
    void Unregister(Rigidbody& b);

    void SyncCollider(Collider& c);
    Rigidbody* FindBody(const Collider& c) const;
    void Place(Collider& c, Rigidbody* body);
    void Unplace(Collider& c);
    void PlaceAlone(Collider& c);
    void MoveAlone(Collider& c, bool reshaped = false);  // reshaped: its box is worked out again even in place
    void Refilter(btCollisionObject& obj);
    void PrepareBodies(float dt);
    static bool Settled(Rigidbody& b, float dt);
    void WriteBack();
    void ReadContacts();

    uint32_t CollisionMask(int layer) const { return _matrix[static_cast<size_t>(layer & 31)]; }

    std::unique_ptr<Bullet> _bt;
    ContactTracker _contacts;
    std::vector<Collider*> _colliders;  // registration order; Collider::_registryIndex points here
    std::vector<Rigidbody*> _bodies;    // registration order
    size_t _collidersMade = 0, _bodiesMade = 0;  // in existence, registered or not
    std::array<uint32_t, 32> _matrix{};  // bit j of entry i: layers i and j collide
    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    bool _topologyDirty = false;  // bodies came or went: every collider looks for its body again
    bool _matrixDirty = false;    // the collision matrix changed: every object is filtered again
    std::vector<std::pair<int, Rigidbody*>> _writeOrder;  // reused each step
    std::vector<ContactTracker::RawPoint> _rawPoints;     // reused each step
    struct RawRayHit {
        Collider* collider;
        float fraction;
        Vector3 normal;
    };
    std::vector<RawRayHit> _rayHits;  // reused by RaycastAll
};
