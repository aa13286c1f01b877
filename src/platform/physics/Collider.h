#pragma once
#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;
class Rigidbody;

// A shape on a game object that takes part in physics: it touches other colliders, fires triggers and
// is found by ray casts and overlap queries while it is enabled and its object is active. The shape
// follows the object's world position, rotation and lossy scale; `center` offsets it in the object's
// local space (so it is scaled with the object).
//
// A collider belongs to the rigid body on its object or on its nearest parent (attachedRigidbody).
// A solid collider of a body moves with the body; a collider without a body is static scenery that
// code and tweens may still move. Field changes (size, radius, isTrigger, the object's layer) take
// effect at the next physics step or query.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;  // senses overlaps (OnTriggerEnter/Exit) instead of pushing back
    Vector3 center;          // shape centre in the object's local space

    // World-space box around the shape, from the current transform.
    Bounds bounds() const;
    // The point of the shape nearest to `position`; `position` itself when it is inside.
    Vector3 ClosestPoint(const Vector3& position) const;
    // The body this collider belongs to, or null.
    Rigidbody* attachedRigidbody() const;

protected:
    Collider();

    void OnEnable() override;
    void OnDisable() override;
    // Takes the collider out of the simulation without callbacks (destructors of colliders whose
    // shape reads their own data).
    void LeaveSimulation();

    // Where the shape sits in the world: its centre, the object's rotation, and the object's lossy
    // scale (signed; primitives use its absolute value) that the concrete collider applies to its own
    // dimensions.
    struct Frame {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        Vector3 ToLocal(const Vector3& world) const { return Quaternion::Inverse(rotation) * Vector3(world - position); }
        Vector3 ToWorld(const Vector3& local) const { return position + rotation * local; }
    };
    Frame ShapeFrame() const;

    // What a concrete collider tells the simulation. `scale` is always the Frame's scale.
    virtual Bounds WorldBounds(const Frame& frame) const = 0;
    virtual Vector3 WorldClosestPoint(const Frame& frame, const Vector3& position) const = 0;
    virtual float Volume(const Vector3& scale) const = 0;
    // True when a field that shapes the collider differs from what the shape was last built with.
    virtual bool ShapeFieldsChanged() const = 0;
    // Makes the shape match the fields and `scale`: either updates `current` in place and returns
    // null, or returns a new shape to replace it (always when `current` is null). Data the current
    // shape reads must stay alive until the next call, since the caller swaps shapes afterwards.
    // `convexOnly` is set for shapes that move with a body or sense overlaps.
    virtual std::unique_ptr<btCollisionShape> BuildShape(btCollisionShape* current, const Vector3& scale,
                                                         bool convexOnly) = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    enum class Placement : uint8_t {
        None,    // registered, waiting for the next sync to be placed
        Alone,   // its own simulation object (static scenery, or a trigger)
        InBody,  // a child shape of its body's compound
    };

    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object;  // used while Alone
    Rigidbody* _body = nullptr;                  // set while placed with a body
    Placement _placement = Placement::None;
    int _registryIndex = -1;                     // index in PhysicsWorld's list, −1 = not in the simulation
    int _childIndex = -1;                        // index in the body's compound while InBody
    uint64_t _syncedVersion = 0;
    Vector3 _shapeScale{-1.0f, -1.0f, -1.0f};    // scale the shape was built with
    Vector3 _syncedCenter;
    int _syncedLayer = 0;
    bool _syncedTrigger = false;
    bool _shapeConvexOnly = false;              // the shape was built for a body or a trigger
};
