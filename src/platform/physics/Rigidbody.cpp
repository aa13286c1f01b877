/*
 * Backs one rigid body with a Bullet btRigidBody whose origin is the centre of mass, while the
 * game's transform keeps its own origin, so poses are shifted by the rotated _com on the way in
 * and out. Setters and collider changes mostly leave fields or dirty flags behind; ApplySettings,
 * RebuildCompound, PushPose and ApplyMove turn those into Bullet state, and PullPose carries the
 * simulated pose back. A stored transform version tells whether Bullet's pose or the transform is
 * the current one. Memory for the objects comes from a free list of equal blocks.
 */
#include "Rigidbody.h"
#include "BulletMath.h"
#include "Collider.h"
#include "PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include <btBulletDynamicsCommon.h>
#include <algorithm>
#include <cmath>

namespace {
constexpr float kMinMass = 1e-7f;
constexpr float kPoseTolerance = 1e-5f;  // child poses closer than this to the stored one are left alone

// Bullet multiplies linear motion by this factor per axis: 0 freezes the axis, 1 leaves it free.
// FreezePositionY alone gives (1, 0, 1).
btVector3 LinearFactor(int constraints) {
    return {(constraints & RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            (constraints & RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            (constraints & RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}
btVector3 AngularFactor(int constraints) {
    return {(constraints & RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            (constraints & RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            (constraints & RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

// Distances are compared squared to avoid a root. The quaternion dot is taken absolute because q
// and -q are the same rotation. That dot is the cosine of half the angle between them, so the
// tolerance of 1e-5 lets turns below about half a degree count as equal.
bool Near(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < kPoseTolerance * kPoseTolerance &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < kPoseTolerance;
}
}  // namespace

Rigidbody::Rigidbody()
    : _compound(std::make_unique<btCompoundShape>(false)), _empty(std::make_unique<btEmptyShape>()) {
    // The null motion state means Bullet neither fetches nor publishes poses by itself; PushPose,
    // ApplyMove and PullPose do it. Mass 1 with inertia 0.1 matches what ApplyMass gives a
    // shapeless body of that mass.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, _empty.get(), btVector3(0.1f, 0.1f, 0.1f));
    _rb = std::make_unique<btRigidBody>(info);
    _rb->setUserPointer(this);
    _rb->setUserIndex(kBodyObject);
    // Gravity, drag and frozen axes are applied by the world before each step (PhysicsWorld).
    _rb->setFlags(_rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    _rb->setDamping(0.0f, 0.0f);
    _rb->setSleepingThresholds(0.1f, 0.1f);
    PhysicsWorld::Get().NoteCreated(*this);
}

namespace {
// Blocks of Rigidbody size, handed out and taken back by the class's operator new and delete.
struct BodyBlocks {
    static constexpr size_t kChunk = 64;     // blocks taken from the system heap at a time
    static constexpr size_t kHeadroom = 64;  // free blocks kept while building, for bodies added in play
    // The link lives inside the free block itself, so the list costs no extra memory and Give
    // overwrites the block's first bytes.
    struct Free {
        Free* next;
    };
    Free* free = nullptr;
    size_t freeCount = 0;

    void AddChunk(size_t blockSize) {
        char* chunk = static_cast<char*>(::operator new(blockSize * kChunk));  // kept for the process
        for (size_t i = 0; i < kChunk; ++i) Give(chunk + i * blockSize);
    }
    void Give(void* block) {
        auto* f = static_cast<Free*>(block);
        f->next = free;
        free = f;
        ++freeCount;
    }
    void* Take(size_t blockSize) {
        // During building a chunk is added while 64 or fewer blocks are free, not just when the
        // list is empty. From an empty list the first Take goes 0, 64, 63 and the second 63, 127,
        // 126; after that the count stays at 64 or more until building ends.
        if (free == nullptr || (World::Get().building() && freeCount <= kHeadroom)) AddChunk(blockSize);
        Free* f = free;
        free = f->next;
        --freeCount;
        return f;
    }
};

BodyBlocks& Blocks() {
    static BodyBlocks& blocks = *new BodyBlocks;  // never destroyed: bodies may outlive static destruction
    return blocks;
}

// Rounds the size up so that each block in a chunk starts at an aligned address. With an alignment
// of 16, a size of 200 becomes (200 + 15) / 16 * 16 = 208.
constexpr size_t BlockSize() {
    const size_t align = alignof(std::max_align_t);
    return (sizeof(Rigidbody) + align - 1) / align * align;
}
}  // namespace

// A size other than Rigidbody's own, as a derived class would pass, does not fit the blocks and
// goes to the system heap. operator delete must make the same choice from the same test, or a
// block would return to the wrong allocator.
void* Rigidbody::operator new(std::size_t size) {
    if (size != sizeof(Rigidbody)) return ::operator new(size);
    return Blocks().Take(BlockSize());
}

void Rigidbody::operator delete(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (size != sizeof(Rigidbody)) {
        ::operator delete(block);
        return;
    }
    Blocks().Give(block);
}

Rigidbody::~Rigidbody() {
    PhysicsWorld::Get().NoteGone(*this);
    // A non-negative index means the world still lists this body. It has to be taken out here,
    // while _rb still exists, because Bullet's world holds plain pointers to its bodies.
    if (_registryIndex >= 0) PhysicsWorld::Get().Unregister(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().Register(*this); }

void Rigidbody::OnDisable() { PhysicsWorld::Get().Unregister(*this); }

// Gives the world pose of the centre of mass, the frame Bullet uses. _com is rotated but not
// scaled: with _com (0, 1, 0), no rotation and the transform at y = 4, the frame sits at y = 5.
Rigidbody::Pose Rigidbody::FrameFromTransform() const {
    const Transform& t = transform();
    const Quaternion r = t.rotation();
    return {t.position() + r * _com, r};
}

// Gives the pose of the transform's origin, not of the centre of mass. Bullet's pose counts while
// the body is in the world and the transform has the version last synced; after a move by code the
// transform wins until PushPose runs.
Rigidbody::Pose Rigidbody::CurrentPose() const {
    const Transform& t = transform();
    if (!_inWorld || !_syncedValid || t.version() != _syncedVersion) return {t.position(), t.rotation()};
    const btTransform& w = _rb->getWorldTransform();
    const Quaternion r = FromBullet(w.getRotation());
    return {FromBullet(w.getOrigin()) - r * _com, r};
}

void Rigidbody::ApplySettings() {
    // A negative _appliedMass makes this branch run even when the kinematic flag already matches.
    // ApplyMass below ends that state by storing the mass, which also keeps the later mass test
    // from repeating the work.
    if (isKinematic != _appliedKinematic || _appliedMass < 0.0f) {
        _appliedKinematic = isKinematic;
        int flags = _rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        _rb->setCollisionFlags(flags);
        if (isKinematic) {
            _rb->setLinearVelocity(btVector3(0, 0, 0));
            _rb->setAngularVelocity(btVector3(0, 0, 0));
            _rb->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            // Must be forced: Bullet's plain setActivationState refuses to leave
            // DISABLE_DEACTIVATION, the state a kinematic body is kept in.
            _rb->forceActivationState(ACTIVE_TAG);
            _rb->activate(true);
        }
        ApplyMass();
        if (_inWorld) _needsReadd = true;  // the pair rules depend on it
    }
    if (mass != _appliedMass) ApplyMass();
    if (constraints != _appliedConstraints) ApplyFactors();
}

void Rigidbody::ApplyMass() {
    _appliedMass = mass;
    if (_appliedKinematic) {
        // Bullet marks a zero-mass body static; a kinematic body must stay kinematic to be swept.
        _rb->setMassProps(0.0f, btVector3(0, 0, 0));
        _rb->setCollisionFlags((_rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        // The floor keeps a dynamic body from reaching mass 0, which Bullet would take as static.
        const float m = std::max(mass, kMinMass);
        // A solid ball has inertia 2/5 * m * r * r, which for r = 0.5 is 0.4 * 0.25 = 0.1 times
        // the mass.
        btVector3 inertia(0.1f * m, 0.1f * m, 0.1f * m);  // a ball of radius 0.5 when there is no shape
        const btCollisionShape* shape = _rb->getCollisionShape();
        // A body can have children while its shape is still the empty one, between AddChild and
        // RebuildCompound. The empty shape cannot compute an inertia, so the ball's values stay
        // until the rebuild calls ApplyMass again.
        if (!_children.empty() && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) shape->calculateLocalInertia(m, inertia);
        _rb->setMassProps(m, inertia);
    }
    _rb->updateInertiaTensor();
}

void Rigidbody::ApplyFactors() {
    _appliedConstraints = constraints;
    _rb->setLinearFactor(LinearFactor(constraints));
    _rb->setAngularFactor(AngularFactor(constraints));
}

// The index is taken before the push, so _children and the compound's child list keep the same
// order; contact points are mapped back to colliders through that order. The body's own shape,
// mass and layers follow later in RebuildCompound.
void Rigidbody::AddChild(Collider& c) {
    const Pose f = FrameFromTransform();
    const Collider::Frame cf = c.ShapeFrame();
    const btTransform local = ToBullet(f.position, f.rotation).inverse() * ToBullet(cf.position, cf.rotation);
    c._childIndex = static_cast<int>(_children.size());
    _children.push_back(&c);
    _compound->addChildShape(local, c._shape.get());
    c._placement = Collider::Placement::InBody;
    c._body = this;
    _compoundDirty = true;
}

void Rigidbody::RemoveChild(Collider& c) {
    const int i = c._childIndex;
    if (i < 0 || i >= static_cast<int>(_children.size())) return;
    if (_rb->getCollisionShape() == c._shape.get()) {
        // The body was using this shape directly, and the shape may be deleted next.
        _rb->setCollisionShape(_empty.get());
        _needsReadd = true;
    }
    // Bullet moves the last child into the gap; the list follows.
    _compound->removeChildShapeByIndex(i);
    _children[static_cast<size_t>(i)] = _children.back();
    // Removing the first of A, B, C leaves C, B with C at index 0. When c is itself the last child
    // this line writes its own index back, so the reset to -1 must come afterwards.
    _children[static_cast<size_t>(i)]->_childIndex = i;
    _children.pop_back();
    c._childIndex = -1;
    _compoundDirty = true;
}

void Rigidbody::UpdateChildPose(Collider& c) {
    const Pose f = FrameFromTransform();
    const Collider::Frame cf = c.ShapeFrame();
    const btTransform local = ToBullet(f.position, f.rotation).inverse() * ToBullet(cf.position, cf.rotation);
    // Leaving early also avoids waking a sleeping body for a pose that has not really changed.
    if (Near(local, _compound->getChildTransform(c._childIndex))) return;
    _compound->updateChildTransform(c._childIndex, local, true);
    if (_rb->getCollisionShape() == c._shape.get()) _compoundDirty = true;  // no longer centred: a compound now
    if (_inWorld) _rb->activate(true);
}

// Brings everything derived from the child list up to date. The order matters: the centre of mass
// comes first because child poses are relative to it, then the poses, then the choice of shape,
// which depends on them, and last the mass, whose inertia is computed from the chosen shape.
void Rigidbody::RebuildCompound() {
    _compoundDirty = false;
    PhysicsWorld& world = PhysicsWorld::Get();

    uint32_t layers = 0, collidesWith = 0;
    for (Collider* c : _children) {
        layers |= 1u << c->_syncedLayer;
        collidesWith |= world.CollisionMask(c->_syncedLayer);
    }
    // With no solid collider the body takes its own object's layer, wrapped to 0 to 31: layer 33
    // would count as 1.
    if (_children.empty()) {
        const int own = gameObject().layer & 31;
        layers = 1u << own;
        collidesWith = world.CollisionMask(own);
    }
    // Bullet keeps the pairs it has already formed, so a change of layers needs the body added
    // again for the pair rules to be asked anew.
    if (layers != _layers || collidesWith != _collidesWith) _needsReadd = true;
    _layers = layers;
    _collidesWith = collidesWith;

    if (!_comSet) {
        // Volume-weighted centre of the solid colliders, in the body's unscaled local space.
        const Transform& t = transform();
        Vector3 sum;
        float total = 0.0f;
        for (Collider* c : _children) {
            const Collider::Frame cf = c->ShapeFrame();
            // The floor gives a collider without volume a tiny weight, so the total stays above
            // zero whenever there are children. Volumes 1 at x = 0 and 3 at x = 4 put the centre
            // at (0 + 12) / 4 = 3.
            const float v = std::max(c->Volume(cf.scale), 1e-9f);
            sum += cf.position * v;
            total += v;
        }
        _com = total > 0.0f ? Quaternion::Inverse(t.rotation()) * Vector3(sum / total - t.position()) : Vector3::zero();
    }
    // Child poses are relative to the centre of mass: place them all again.
    const Pose f = FrameFromTransform();
    const btTransform inv = ToBullet(f.position, f.rotation).inverse();
    for (size_t i = 0; i < _children.size(); ++i) {
        const Collider::Frame cf = _children[i]->ShapeFrame();
        // The false skips the bounds update for each child; the call after the loop does it once
        // for all.
        _compound->updateChildTransform(static_cast<int>(i), inv * ToBullet(cf.position, cf.rotation), false);
    }
    _compound->recalculateLocalAabb();

    // One collider centred on the body (the usual case) is the body's shape itself: cheaper pairs, and
    // no compound algorithm allocating whenever a new pair forms.
    btCollisionShape* shape = _compound.get();
    if (_children.empty()) {
        shape = _empty.get();
    } else if (_children.size() == 1 && Near(_compound->getChildTransform(0), btTransform::getIdentity())) {
        shape = _children[0]->_shape.get();
    }
    // Bullet picks a pair's collision algorithm by shape type and keeps it with the pair, so a new
    // shape also asks for the body to be added again.
    if (_rb->getCollisionShape() != shape) {
        _rb->setCollisionShape(shape);
        _needsReadd = true;
    }
    ApplyMass();
    _syncedValid = false;  // the centre of mass may have moved: place the body again
}

// Takes the transform as the truth and moves the Bullet body to it. A kinematic body keeps its old
// interpolation pose, from which Bullet derives the velocity of the move during the next step.
void Rigidbody::PushPose() {
    const Pose f = FrameFromTransform();
    const btTransform t = ToBullet(f.position, f.rotation);
    _rb->setWorldTransform(t);
    if (!_appliedKinematic) {
        // A teleport: no sweep, velocity kept.
        _rb->setInterpolationWorldTransform(t);
        _rb->activate(true);
    }
    // Refreshes the broadphase box at once, so queries made before the next step find the body at
    // its new place.
    if (_inWorld) PhysicsWorld::Get().Bt().updateSingleAabb(_rb.get());
    _syncedVersion = transform().version();
    _syncedValid = true;
}

// Carries out the latest MovePosition and MoveRotation requests. If just one was made, the other
// half comes from CurrentPose, read before the body is moved. The transform is not written here:
// _movedByStep stays set until PullPose does that.
void Rigidbody::ApplyMove() {
    if (!_hasMovePosition && !_hasMoveRotation) return;
    const Pose now = CurrentPose();
    const Vector3 p = _hasMovePosition ? _movePosition : now.position;
    const Quaternion r = _hasMoveRotation ? _moveRotation : now.rotation;
    _hasMovePosition = _hasMoveRotation = false;
    const btTransform t = ToBullet(p + r * _com, r);
    _rb->setWorldTransform(t);  // a kinematic body sweeps from its last pose, so it pushes what it meets
    if (!_appliedKinematic) {
        _rb->setInterpolationWorldTransform(t);
        _rb->activate(true);
    }
    if (_inWorld) PhysicsWorld::Get().Bt().updateSingleAabb(_rb.get());
    _movedByStep = true;
}

void Rigidbody::PullPose() {
    const btTransform& w = _rb->getWorldTransform();
    const Quaternion r = FromBullet(w.getRotation());
    // Undoes the offset of FrameFromTransform: a body at y = 5 with _com (0, 1, 0) and no rotation
    // puts the transform at y = 4.
    transform().SetPositionAndRotation(FromBullet(w.getOrigin()) - r * _com, r);
    _syncedVersion = transform().version();
    _syncedValid = true;
    _movedByStep = false;
}

void Rigidbody::Enter() {
    if (_inWorld) return;
    _rb->setInterpolationWorldTransform(_rb->getWorldTransform());  // no sweep from wherever it was
    // All group and mask bits are set, so Bullet's own group test passes for this body and the
    // choice is left to the world's pair rules.
    PhysicsWorld::Get().Bt().addRigidBody(_rb.get(), -1, -1);
    if (_appliedKinematic) _rb->forceActivationState(DISABLE_DEACTIVATION);
    _inWorld = true;
    _needsReadd = false;
}

void Rigidbody::Leave() {
    if (!_inWorld) return;
    PhysicsWorld::Get().Bt().removeRigidBody(_rb.get());
    _inWorld = false;
}

// Uses the constraints field rather than the applied copy, so a newly frozen axis reads 0 at once:
// (3, 4, 0) with FreezePositionY gives (3, 0, 0).
Vector3 Rigidbody::velocity() const { return FromBullet(_rb->getLinearVelocity() * LinearFactor(constraints)); }

void Rigidbody::SetVelocity(const Vector3& v) {
    ApplySettings();
    _rb->setLinearVelocity(ToBullet(v) * LinearFactor(constraints));
    // A zero velocity does not wake the body, so setting it on a sleeping one leaves it asleep.
    if (!_appliedKinematic && v != Vector3::zero()) _rb->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return FromBullet(_rb->getAngularVelocity() * AngularFactor(constraints));
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    ApplySettings();
    _rb->setAngularVelocity(ToBullet(w) * AngularFactor(constraints));
    if (!_appliedKinematic && w != Vector3::zero()) _rb->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    ApplySettings();
    if (_appliedKinematic) return;
    const btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force: _rb->applyCentralForce(f); break;
        // Bullet divides force by mass, so multiplying first cancels it: mass 2 and acceleration 3
        // give force 6 and again 3. The floor has to match the one in ApplyMass.
        case ForceMode::Acceleration: _rb->applyCentralForce(f * std::max(mass, kMinMass)); break;
        case ForceMode::Impulse: _rb->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange:
            // setLinearVelocity does not apply the frozen axes, unlike the force and impulse
            // calls, so the factor is multiplied in here.
            _rb->setLinearVelocity(_rb->getLinearVelocity() + f * _rb->getLinearFactor());
            break;
    }
    _rb->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    ApplySettings();
    if (_appliedKinematic) return;
    const btVector3 t = ToBullet(torque);
    switch (mode) {
        case ForceMode::Force: _rb->applyTorque(t); break;
        case ForceMode::Acceleration: {
            // The world inertia depends on the orientation, and setWorldTransform in PushPose and
            // ApplyMove does not refresh it. The torque for a wanted angular acceleration is the
            // inertia times that acceleration, hence the inverse of the inverse tensor below.
            _rb->updateInertiaTensor();
            const btMatrix3x3& inv = _rb->getInvInertiaTensorWorld();
            if (std::fabs(inv.determinant()) > 1e-12f) _rb->applyTorque(inv.inverse() * t);
            break;
        }
        case ForceMode::Impulse: _rb->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            _rb->setAngularVelocity(_rb->getAngularVelocity() + t * _rb->getAngularFactor());
            break;
    }
    _rb->activate(true);
}

Vector3 Rigidbody::centerOfMass() const { return _com; }

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    _comSet = true;
    _com = local;
    _compoundDirty = true;
}

// _com keeps its old value until RebuildCompound works it out from the colliders.
void Rigidbody::ResetCenterOfMass() {
    _comSet = false;
    _compoundDirty = true;
}

Vector3 Rigidbody::worldCenterOfMass() const {
    const Pose p = CurrentPose();
    return p.position + p.rotation * _com;
}

// A pending MovePosition is reported as if already done, so code that adds to position() several
// times before a step accumulates its moves.
Vector3 Rigidbody::position() const {
    if (_hasMovePosition) return _movePosition;
    return CurrentPose().position;
}

Quaternion Rigidbody::rotation() const {
    if (_hasMoveRotation) return _moveRotation;
    return CurrentPose().rotation;
}

// Just stores the target; a later call before ApplyMove replaces it, and the transform stays where
// it is until then.
void Rigidbody::MovePosition(const Vector3& p) {
    _movePosition = p;
    _hasMovePosition = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    _moveRotation = q;
    _hasMoveRotation = true;
}

void Rigidbody::Sleep() {
    ApplySettings();
    if (_appliedKinematic) return;
    _rb->setLinearVelocity(btVector3(0, 0, 0));
    _rb->setAngularVelocity(btVector3(0, 0, 0));
    // The plain setter is enough here, since kinematic bodies, whose state it could not change,
    // have already returned.
    _rb->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (!_appliedKinematic) _rb->activate(true);
}

bool Rigidbody::IsSleeping() const { return _rb->getActivationState() == ISLAND_SLEEPING; }
