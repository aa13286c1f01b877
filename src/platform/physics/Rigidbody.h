#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include <cstddef>
#include <memory>
#include <vector>

class btCollisionShape;
class btCompoundShape;
class btEmptyShape;
class btRigidBody;
class Collider;

// How AddForce and AddTorque change a body: Force and Acceleration act over the next physics step
// (Acceleration ignores mass), Impulse and VelocityChange at once (VelocityChange ignores mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bits of Rigidbody::constraints. Position freezes hold the body's world coordinate on that axis;
// rotation freezes stop turning about the world axis. 10 = FreezePositionX | FreezePositionZ.
struct RigidbodyConstraints {
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 2;
    static constexpr int FreezePositionY = 4;
    static constexpr int FreezePositionZ = 8;
    static constexpr int FreezePosition = 14;
    static constexpr int FreezeRotationX = 16;
    static constexpr int FreezeRotationY = 32;
    static constexpr int FreezeRotationZ = 64;
    static constexpr int FreezeRotation = 112;
    static constexpr int FreezeAll = 126;
};

// A body the physics step moves: gravity, forces, contacts. Its object's transform follows the body
// after each step; code that sets the transform moves the body there at the next step and keeps its
// velocity. A kinematic body is moved only by code (transform or MovePosition) and pushes dynamic
// bodies without being pushed. The body collides through the solid colliders on its object and its
// children; their triggers report to this object as well as their own.
//
// The plain fields take effect at the next physics step, or at once when a method of the body is
// called.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Bodies come from a pool of blocks that is topped up while scenes are built, so a body added
    // during play (a falling bone, a dropped bike) takes a block without asking the system heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    float mass = 1.0f;                // kilograms (at least 1e-7)
    float drag = 0.0f;                // per second: velocity × 1 / (1 + drag × step) each step
    float angularDrag = 0.05f;        // the same for turning
    float maxAngularVelocity = 7.0f;  // radians per second
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = RigidbodyConstraints::None;
    // Seconds a body must hold still before it sleeps. The world's rule (under 0.1 units and radians
    // per second for two seconds) holds for every body; a body given a shorter time also sleeps once
    // it has kept within 2 cm and 5 degrees of one pose that long, which stills debris that lands as
    // well as debris caught rocking on an edge.
    float settleTime = 2.0f;

    // World units per second; frozen axes read and write as zero.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // Radians per second about world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    // Ignored while kinematic.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // In the body's local space, unscaled. Until set, the volume-weighted centre of its solid
    // colliders (the object's origin without any).
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // The body's pose: where the transform will be after the next write-back.
    Vector3 position() const;
    Quaternion rotation() const;
    // Moves the body to a pose during the next step: a kinematic body sweeps there, pushing what it
    // meets; a dynamic body is placed there. The transform follows after the step.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class ContactTracker;

    // The body's frame in Bullet: the transform's position moved to the centre of mass, its rotation.
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    Pose FrameFromTransform() const;
    Pose CurrentPose() const;  // the transform-space pose the simulation holds
    btRigidBody& Body() const { return *_rb; }

    void ApplySettings();
    void ApplyMass();
    void ApplyFactors();
    void AddChild(Collider& c);
    void RemoveChild(Collider& c);
    void UpdateChildPose(Collider& c);
    void RebuildCompound();
    void PushPose();
    void ApplyMove();
    void PullPose();
    void Enter();
    void Leave();

    std::unique_ptr<btCompoundShape> _compound;
    std::unique_ptr<btEmptyShape> _empty;
    std::unique_ptr<btRigidBody> _rb;
    // The compound's children, same order: a few inline (most bodies have one or two colliders, the
    // runner's has several), so a new body's colliders allocate nothing; more than kInline move to
    // the heap.
    class ChildList {
    public:
        size_t size() const { return _count; }
        bool empty() const { return _count == 0; }
        Collider*& operator[](size_t i) { return data()[i]; }
        Collider* operator[](size_t i) const { return data()[i]; }
        Collider*& back() { return data()[_count - 1]; }
        Collider** begin() { return data(); }
        Collider** end() { return data() + _count; }
        Collider* const* begin() const { return data(); }
        Collider* const* end() const { return data() + _count; }
        void push_back(Collider* c) {
            if (!_onHeap && _count == kInline) {
                _heap.reserve(8 * kInline);
                _heap.assign(_inline, _inline + kInline);
                _onHeap = true;
            }
            if (_onHeap) {
                _heap.push_back(c);
            } else {
                _inline[_count] = c;
            }
            ++_count;
        }
        void pop_back() {
            --_count;
            if (_onHeap) _heap.pop_back();
        }

    private:
        static constexpr size_t kInline = 16;
        Collider** data() { return _onHeap ? _heap.data() : _inline; }
        Collider* const* data() const { return _onHeap ? _heap.data() : _inline; }
        Collider* _inline[kInline] = {};
        std::vector<Collider*> _heap;
        size_t _count = 0;
        bool _onHeap = false;
    };
    ChildList _children;
    int _registryIndex = -1;
    bool _inWorld = false;
    bool _needsReadd = false;      // pair rules changed (kinematic, layers, shape): re-enter the world
    bool _compoundDirty = false;   // children came, went or changed: centre of mass and mass props
    bool _comSet = false;
    Vector3 _com;                  // local, unscaled
    uint64_t _syncedVersion = 0;
    bool _syncedValid = false;
    bool _hasMovePosition = false, _hasMoveRotation = false;
    bool _movedByStep = false;     // MovePosition/MoveRotation applied this step: write back
    Vector3 _movePosition;
    Quaternion _moveRotation;
    Vector3 _stepStartVelocity;
    Vector3 _restPosition;         // the pose a settling body has kept since _restTime began
    Quaternion _restRotation;
    float _restTime = 0.0f;
    uint32_t _layers = 0, _collidesWith = 0;
    // Settings as last applied.
    float _appliedMass = -1.0f;
    bool _appliedKinematic = false;
    int _appliedConstraints = -1;
};
