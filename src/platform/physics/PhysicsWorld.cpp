#include "PhysicsWorld.h"
#include "BulletHeap.h"
#include "BulletMath.h"
#include "Collider.h"
#include "LayerMask.h"
#include "Physics.h"
#include "Rigidbody.h"
#include "TriggerDispatcher.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <algorithm>

namespace {
constexpr float kMaxRayLength = 100000.0f;  // "no length limit": far beyond any level, still finite for Bullet
constexpr float kMinQueryRadius = 1e-4f;
// Room the registries keep, while scenes are built, beyond every collider and body that exists:
// those made during play (bones falling off, a bike dropped) find a place without the lists growing.
constexpr size_t kRegistryHeadroom = 128;

template <class T>
void KeepRoom(std::vector<T>& list, size_t existing) {
    if (World::Get().building() && existing + kRegistryHeadroom > list.capacity()) {
        list.reserve(2 * existing + kRegistryHeadroom);
    }
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) ++d;
    return d;
}

bool IsTrigger(const btCollisionObject& o) { return !o.hasContactResponse(); }
}  // namespace

struct PhysicsWorld::PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return PairAllowed(TraitsOf(*o0), TraitsOf(*o1));
    }
};

// The solver's working lists, sized once for the busiest level instead of growing by one body or
// contact whenever a step meets more than any step before (each growth a new block of the system
// heap, mid-run). The busiest levels have about 300 awake bodies (240 loose-yarn nodes among them)
// and a few hundred contacts; the room costs about 0.8 MB.
struct PreparedSolver final : btSequentialImpulseConstraintSolver {
    static constexpr int kBodies = 512;
    static constexpr int kContacts = 1024;
    PreparedSolver() {
        m_tmpSolverBodyPool.reserve(kBodies);
        m_tmpSolverContactConstraintPool.reserve(kContacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(kContacts);
        m_orderTmpConstraintPool.reserve(kContacts);
        m_orderFrictionConstraintPool.reserve(kContacts);
    }
};

// The broadphase's pairs, with room for the busiest level's (a few hundred) from the start, so the
// first step that meets more pairs than any before does not grow the pair list and its hash mid-run.
struct PreparedPairCache final : btHashedOverlappingPairCache {
    static constexpr int kPairs = 1024;  // a power of two: the pair hash is masked with the room - 1
    PreparedPairCache() {
        getOverlappingPairArray().reserve(kPairs);
        m_hashTable.resize(kPairs);
        m_next.resize(kPairs);
        for (int i = 0; i < kPairs; ++i) {
            m_hashTable[i] = BT_NULL_PAIR;
            m_next[i] = BT_NULL_PAIR;
        }
    }
};

struct PhysicsWorld::Bullet {
    // Room for the simulation islands of every object the busiest level holds (about 2,000).
    static constexpr int kIslandObjects = 4096;
    Bullet() { world.getSimulationIslandManager()->getUnionFind().allocate(kIslandObjects); }

    btDefaultCollisionConfiguration config;
    TriggerDispatcher dispatcher{&config, &PhysicsWorld::ChildShapesCollide};
    PreparedPairCache pairs;
    btDbvtBroadphase broadphase{&pairs};
    PreparedSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    btSphereShape querySphere{1.0f};
    btCollisionObject queryObject;
};

// Ray results filtered by the query's layer mask, per collider (a body's compound holds colliders of
// several layers). Closest mode keeps the nearest hit; all mode keeps every hit.
struct PhysicsWorld::RayCollector final : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool all;
    RawRayHit best{nullptr, 1.0f, Vector3::zero()};
    std::vector<RawRayHit>* hits = nullptr;

    RayCollector(uint32_t m, bool a) : mask(m), all(a) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (TraitsOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject)).layers & mask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject& obj = *r.m_collisionObject;
        const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderOf(obj, child);
        if (c == nullptr || ((1u << c->_syncedLayer) & mask) == 0) return m_closestHitFraction;
        btVector3 n = r.m_hitNormalLocal;
        const btCollisionShape* shape = obj.getCollisionShape();
        if (!normalInWorldSpace) {
            // A scaled triangle mesh reports its normal unscaled: bring it through the inverse scale.
            if (shape->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE) n = n / shape->getLocalScaling();
            n = obj.getWorldTransform().getBasis() * n;
        }
        if (n.length2() > 0) n.normalize();
        if (all) {
            hits->push_back({c, r.m_hitFraction, FromBullet(n)});
            return m_closestHitFraction;
        }
        if (r.m_hitFraction < best.fraction || best.collider == nullptr) {
            best = {c, r.m_hitFraction, FromBullet(n)};
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = &obj;
        }
        return r.m_hitFraction;
    }
};

struct PhysicsWorld::SphereCollector final : btCollisionWorld::ContactResultCallback {
    uint32_t mask;
    const btCollisionObject* query;
    std::vector<Collider*>* out;

    SphereCollector(uint32_t m, const btCollisionObject* q, std::vector<Collider*>* o) : mask(m), query(q), out(o) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (TraitsOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject)).layers & mask) != 0;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0.0f) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        Collider* c = ColliderOf(*other->getCollisionObject(), other->m_index);
        if (c != nullptr && ((1u << c->_syncedLayer) & mask) != 0) out->push_back(c);
        return 0;
    }
};

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed, so no exit handler can take it away from objects that still use it;
    // MainLoop::Shutdown() empties the engine in a fixed order instead.
    static PhysicsWorld& instance = *new PhysicsWorld;
    return instance;
}

PhysicsWorld::PhysicsWorld() {
    BulletHeap::Install();  // before the first Bullet world, so that its blocks are recycled
    _matrix.fill(~0u);
    // The step's scratch lists start with room for the busiest manifold and ray.
    _rawPoints.reserve(64);
    _rayHits.reserve(64);
    CreateBullet();
}

PhysicsWorld::~PhysicsWorld() { Forget(); }

btDiscreteDynamicsWorld& PhysicsWorld::Bt() { return _bt->world; }

void PhysicsWorld::CreateBullet() {
    _bt = std::make_unique<Bullet>();
    _bt->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&_bt->filter);
    // Static scenery sleeps and is only re-boxed when it moves (MoveAlone); active objects each step.
    _bt->world.setForceUpdateAllAabbs(false);
    _bt->world.setGravity(btVector3(0, 0, 0));  // per body, before each step
    _bt->queryObject.setCollisionShape(&_bt->querySphere);
    gCompoundChildShapePairCallback = &ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
}

void PhysicsWorld::Forget() {
    for (Collider* c : _colliders) {
        Unplace(*c);
        c->_registryIndex = -1;
    }
    for (Rigidbody* b : _bodies) {
        b->Leave();
        b->_registryIndex = -1;
        if (b->gameObject()._physicsBody == b) b->gameObject()._physicsBody = nullptr;
    }
    _colliders.clear();
    _bodies.clear();
    _contacts.Clear();
}

void PhysicsWorld::Reset() {
    Forget();
    _bt.reset();
    CreateBullet();
    _matrix.fill(~0u);
    _gravity = Vector3(0.0f, -9.81f, 0.0f);
    _topologyDirty = false;
    _matrixDirty = false;
    autoSyncTransforms = true;
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
    const auto a = static_cast<size_t>(layer1), b = static_cast<size_t>(layer2);
    if (ignore) {
        _matrix[a] &= ~(1u << layer2);
        _matrix[b] &= ~(1u << layer1);
    } else {
        _matrix[a] |= 1u << layer2;
        _matrix[b] |= 1u << layer1;
    }
    _matrixDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return (_matrix[static_cast<size_t>(layer1)] & (1u << layer2)) == 0;
}

// ---- What the pair rules see ----

PhysicsWorld::Traits PhysicsWorld::TraitsOf(const btCollisionObject& obj) {
    Traits t;
    if (obj.getUserIndex() == kBodyObject) {
        auto* b = static_cast<Rigidbody*>(obj.getUserPointer());
        t.body = b;
        t.layers = b->_layers;
        t.collidesWith = b->_collidesWith;
        t.dynamic = !b->_appliedKinematic;
        return t;
    }
    if (obj.getUserIndex() != kColliderObject) return t;
    const auto* c = static_cast<const Collider*>(obj.getUserPointer());
    t.body = c->_body;
    t.layers = 1u << c->_syncedLayer;
    t.collidesWith = Get().CollisionMask(c->_syncedLayer);
    t.trigger = c->_syncedTrigger;
    return t;
}

// A trigger pair needs a body on one side; a solid pair needs a dynamic body; colliders of one body
// never meet; the layer matrix has the last word.
bool PhysicsWorld::PairAllowed(const Traits& a, const Traits& b) {
    if (a.body != nullptr && a.body == b.body) return false;
    if ((a.collidesWith & b.layers) == 0 || (b.collidesWith & a.layers) == 0) return false;
    if (a.trigger || b.trigger) return a.body != nullptr || b.body != nullptr;
    return a.dynamic || b.dynamic;
}

// Inside a body's compound: the layer matrix per child collider.
bool PhysicsWorld::ChildShapesCollide(const btCollisionShape* s0, const btCollisionShape* s1) {
    const auto* c0 = static_cast<const Collider*>(s0->getUserPointer());
    const auto* c1 = static_cast<const Collider*>(s1->getUserPointer());
    if (c0 == nullptr || c1 == nullptr) return true;
    return (Get().CollisionMask(c0->_syncedLayer) & (1u << c1->_syncedLayer)) != 0;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject& obj, int childIndex) {
    if (obj.getUserIndex() == kBodyObject) {
        const auto* b = static_cast<const Rigidbody*>(obj.getUserPointer());
        if (b->_children.empty()) return nullptr;
        if (!obj.getCollisionShape()->isCompound()) return b->_children[0];  // a lone collider is the body's shape
        if (childIndex < 0 || childIndex >= static_cast<int>(b->_children.size())) return nullptr;
        return b->_children[static_cast<size_t>(childIndex)];
    }
    if (obj.getUserIndex() == kColliderObject) return static_cast<Collider*>(obj.getUserPointer());
    return nullptr;
}

// The same rules per collider, for contacts already found (a layer may have changed since the pair
// was judged).
bool PhysicsWorld::ContactAllowed(const Collider& a, const Collider& b) const {
    if (a._body != nullptr && a._body == b._body) return false;
    if ((CollisionMask(a._syncedLayer) & (1u << b._syncedLayer)) == 0) return false;
    if (a._syncedTrigger || b._syncedTrigger) return a._body != nullptr || b._body != nullptr;
    return (a._body != nullptr && !a._body->_appliedKinematic) || (b._body != nullptr && !b._body->_appliedKinematic);
}

// ---- Registration ----

void PhysicsWorld::NoteCreated(const Collider&) {
    KeepRoom(_colliders, ++_collidersMade);
}

void PhysicsWorld::NoteCreated(const Rigidbody&) {
    KeepRoom(_bodies, ++_bodiesMade);
    if (_writeOrder.capacity() < _bodies.capacity()) _writeOrder.reserve(_bodies.capacity());
}

void PhysicsWorld::NoteGone(const Collider&) {
    if (_collidersMade > 0) --_collidersMade;
}

void PhysicsWorld::NoteGone(const Rigidbody&) {
    if (_bodiesMade > 0) --_bodiesMade;
}

void PhysicsWorld::Register(Collider& c) {
    if (c._registryIndex >= 0) return;
    c._registryIndex = static_cast<int>(_colliders.size());
    _colliders.push_back(&c);
    c._placement = Collider::Placement::None;
    c._body = nullptr;
}

void PhysicsWorld::Unregister(Collider& c, bool deliverExits) {
    if (c._registryIndex < 0) return;
    Unplace(c);
    const auto i = static_cast<size_t>(c._registryIndex);
    _colliders[i] = _colliders.back();
    _colliders[i]->_registryIndex = static_cast<int>(i);
    _colliders.pop_back();
    c._registryIndex = -1;
    _contacts.ColliderLeft(c, deliverExits);  // last: the callbacks may do anything
}

void PhysicsWorld::Register(Rigidbody& b) {
    if (b._registryIndex >= 0) return;
    b._registryIndex = static_cast<int>(_bodies.size());
    _bodies.push_back(&b);
    // The body is noted on its object, so waking a body (pooled or new) allocates nothing.
    b.gameObject()._physicsBody = &b;
    b._syncedValid = false;
    b._compoundDirty = true;
    _topologyDirty = true;
}

void PhysicsWorld::Unregister(Rigidbody& b) {
    if (b._registryIndex < 0) return;
    b.Leave();
    // Its colliders stay; the next sync finds them another body or makes them scenery.
    while (!b._children.empty()) Unplace(*b._children.back());
    for (Collider* c : _colliders) {
        if (c->_body == &b) Unplace(*c);
    }
    const auto i = static_cast<size_t>(b._registryIndex);
    _bodies[i] = _bodies.back();
    _bodies[i]->_registryIndex = static_cast<int>(i);
    _bodies.pop_back();
    b._registryIndex = -1;
    if (b.gameObject()._physicsBody == &b) b.gameObject()._physicsBody = nullptr;
    _topologyDirty = true;
}

Rigidbody* PhysicsWorld::FindBody(const Collider& c) const {
    if (_bodies.empty()) return nullptr;
    for (const Transform* t = &c.gameObject().transform(); t != nullptr; t = t->parent()) {
        if (Component* b = t->gameObject()._physicsBody) return static_cast<Rigidbody*>(b);
    }
    return nullptr;
}

// ---- Placing colliders in the simulation ----

void PhysicsWorld::Place(Collider& c, Rigidbody* body) {
    if (body != nullptr && !c._syncedTrigger) {
        body->AddChild(c);
        return;
    }
    c._body = body;
    PlaceAlone(c);
}

void PhysicsWorld::PlaceAlone(Collider& c) {
    if (!c._object) c._object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c._object;
    o.setCollisionShape(c._shape.get());
    o.setUserPointer(&c);
    o.setUserIndex(kColliderObject);
    int flags = c._body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c._syncedTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Triggers never sleep, so a body resting inside one stays inside; scenery sleeps and is only
    // re-boxed when it moves.
    o.forceActivationState(c._syncedTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    const Collider::Frame f = c.ShapeFrame();
    o.setWorldTransform(ToBullet(f.position, f.rotation));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    _bt->world.addCollisionObject(&o, -1, -1);
    c._placement = Collider::Placement::Alone;
}

void PhysicsWorld::MoveAlone(Collider& c, bool reshaped) {
    btCollisionObject& o = *c._object;
    // The pose alone (a new scale reshapes the collider in SyncCollider).
    const Transform& pose = c.transform();
    const btTransform t = ToBullet(pose.TransformPoint(c.center), pose.rotation());
    // A parent that moved and came back, or a tween that wrote the same pose: the box stays as it is.
    if (!reshaped && t == o.getWorldTransform()) return;
    o.setWorldTransform(t);
    o.setInterpolationWorldTransform(o.getWorldTransform());
    _bt->world.updateSingleAabb(&o);
}

void PhysicsWorld::Unplace(Collider& c) {
    if (c._placement == Collider::Placement::InBody && c._body != nullptr) c._body->RemoveChild(c);
    if (c._placement == Collider::Placement::Alone && _bt) _bt->world.removeCollisionObject(c._object.get());
    c._placement = Collider::Placement::None;
    c._body = nullptr;
}

void PhysicsWorld::Refilter(btCollisionObject& obj) {
    // Pairs are judged when the broadphase first finds them: leave and enter again to be judged anew.
    _bt->world.removeCollisionObject(&obj);
    _bt->world.addCollisionObject(&obj, -1, -1);
}

void PhysicsWorld::SyncCollider(Collider& c) {
    GameObject& go = c.gameObject();
    Transform& t = go.transform();
    const uint64_t version = t.version();
    const bool moved = version != c._syncedVersion || c._placement == Collider::Placement::None;
    const bool trigger = c.isTrigger;
    const int layer = go.layer & 31;
    if (!moved && !_topologyDirty && trigger == c._syncedTrigger && layer == c._syncedLayer && c.center == c._syncedCenter &&
        !c.ShapeFieldsChanged()) {
        return;  // the usual case: nothing to do
    }
    Rigidbody* body = (moved || _topologyDirty) ? FindBody(c) : c._body;
    const Vector3 scale = moved ? t.lossyScale() : c._shapeScale;
    const bool convexOnly = body != nullptr || trigger;

    const bool replace = c._placement == Collider::Placement::None || body != c._body || trigger != c._syncedTrigger;
    const bool reshape = !c._shape || c.ShapeFieldsChanged() || scale != c._shapeScale || convexOnly != c._shapeConvexOnly;

    if (replace || reshape) {
        if (replace) Unplace(c);
        c._syncedTrigger = trigger;
        c._syncedLayer = layer;
        if (reshape) {
            c._shapeScale = scale;
            c._shapeConvexOnly = convexOnly;
            std::unique_ptr<btCollisionShape> fresh = c.BuildShape(c._shape.get(), scale, convexOnly);
            if (fresh) {
                if (c._placement != Collider::Placement::None) Unplace(c);
                c._shape = std::move(fresh);
                c._shape->setUserPointer(&c);
            }
        }
        if (c._placement == Collider::Placement::None) {
            Place(c, body);
        } else if (c._placement == Collider::Placement::InBody) {
            // Resized in place: the body stays in the world and keeps its pairs; its compound's box,
            // centre of mass and mass properties are worked out again before the step.
            c._body->UpdateChildPose(c);
            c._body->_compoundDirty = true;
        } else {
            MoveAlone(c, true);  // resized in place
        }
    } else if (layer != c._syncedLayer) {
        c._syncedLayer = layer;
        if (c._placement == Collider::Placement::InBody) {
            c._body->_compoundDirty = true;
        } else {
            Refilter(*c._object);
        }
    } else if (moved || c.center != c._syncedCenter) {
        if (c._placement == Collider::Placement::InBody) {
            // A collider on the body's own object sits where its centre and the centre of mass put it,
            // however the body moves or turns (a new scale reshapes it above): only a new centre moves it.
            if (c.center != c._syncedCenter || &c.gameObject() != &c._body->gameObject()) c._body->UpdateChildPose(c);
        } else {
            MoveAlone(c);
        }
    }
    c._syncedVersion = version;
    c._syncedCenter = c.center;
}

void PhysicsWorld::SyncTransforms() {
    if (_matrixDirty) {
        _matrixDirty = false;
        for (Collider* c : _colliders) {
            if (c->_placement == Collider::Placement::Alone) Refilter(*c->_object);
        }
        for (Rigidbody* b : _bodies) b->_compoundDirty = true;
    }
    for (Rigidbody* b : _bodies) b->ApplySettings();
    for (size_t i = 0; i < _colliders.size(); ++i) SyncCollider(*_colliders[i]);
    _topologyDirty = false;
    for (Rigidbody* b : _bodies) {
        if (b->_compoundDirty) b->RebuildCompound();
        if (!b->_syncedValid || b->gameObject().transform().version() != b->_syncedVersion) b->PushPose();
        if (!b->_inWorld) {
            b->Enter();
        } else if (b->_needsReadd) {
            b->Leave();
            b->Enter();
        }
        b->ApplyMove();
    }
}

// ---- The step ----

void PhysicsWorld::Simulate(float dt) {
    if (dt <= 0.0f) return;
    SyncTransforms();
    PrepareBodies(dt);
    _bt->world.stepSimulation(dt, 0);  // no substeps: exactly one step of dt
    WriteBack();
    ReadContacts();
    _contacts.EndStep();
}

void PhysicsWorld::PrepareBodies(float dt) {
    const btVector3 g = ToBullet(_gravity);
    for (Rigidbody* b : _bodies) {
        btRigidBody& rb = b->Body();
        if (b->_appliedKinematic || !b->_inWorld) {
            b->_stepStartVelocity = FromBullet(rb.getLinearVelocity());
            continue;
        }
        rb.setGravity(b->useGravity ? g : btVector3(0, 0, 0));
        if (!rb.isActive()) {
            b->_stepStartVelocity = Vector3::zero();
            continue;
        }
        if (b->settleTime < gDeactivationTime && Settled(*b, dt)) {
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            rb.setActivationState(ISLAND_SLEEPING);
            b->_stepStartVelocity = Vector3::zero();
            continue;
        }
        // Drag as 1 / (1 + drag × dt): stable at any drag. Frozen axes hold still whatever code set.
        btVector3 v = rb.getLinearVelocity() * (1.0f / (1.0f + std::max(b->drag, 0.0f) * dt));
        btVector3 w = rb.getAngularVelocity() * (1.0f / (1.0f + std::max(b->angularDrag, 0.0f) * dt));
        const float maxW = std::max(b->maxAngularVelocity, 0.0f);
        if (w.length2() > maxW * maxW) w *= maxW / w.length();
        v *= rb.getLinearFactor();
        w *= rb.getAngularFactor();
        rb.setLinearVelocity(v);
        rb.setAngularVelocity(w);
        b->_stepStartVelocity = FromBullet(v);
    }
}

// Whether a body with a settle time of its own has kept one pose that long. Its speed is not asked:
// a brick caught on the road's edge rocks in place at a few radians per second for as long as it lies
// there, and never meets the world's speed rule.
bool PhysicsWorld::Settled(Rigidbody& b, float dt) {
    constexpr float kRestDistance = 0.02f;
    constexpr float kRestCosHalfAngle = 0.99905f;  // cos(2.5°): within 5 degrees
    const btTransform& t = b.Body().getWorldTransform();
    const Vector3 p = FromBullet(t.getOrigin());
    const Quaternion q = FromBullet(t.getRotation());
    if (Vector3(p - b._restPosition).sqrMagnitude() > kRestDistance * kRestDistance ||
        std::abs(Quaternion::Dot(q, b._restRotation)) < kRestCosHalfAngle) {
        b._restPosition = p;
        b._restRotation = q;
        b._restTime = 0.0f;
        return false;
    }
    b._restTime += dt;
    return b._restTime >= b.settleTime;
}

void PhysicsWorld::WriteBack() {
    // Parents first: writing a parent moves its children's transforms, so a child written before its
    // parent would be moved off its simulated pose.
    _writeOrder.clear();
    for (Rigidbody* b : _bodies) {
        if (!b->_inWorld) continue;
        const bool write = b->_appliedKinematic ? b->_movedByStep : b->Body().isActive();
        if (write) _writeOrder.emplace_back(Depth(b->transform()), b);
    }
    std::sort(_writeOrder.begin(), _writeOrder.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second->_registryIndex < y.second->_registryIndex;
    });
    for (const auto& [depth, b] : _writeOrder) b->PullPose();
}

void PhysicsWorld::ReadContacts() {
    _contacts.BeginStep();
    TriggerDispatcher& d = _bt->dispatcher;
    const int count = d.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject& o0 = *m->getBody0();
        const btCollisionObject& o1 = *m->getBody1();
        const bool trigger = IsTrigger(o0) || IsTrigger(o1);
        Collider* c0 = nullptr;
        Collider* c1 = nullptr;
        _rawPoints.clear();
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            // A trigger overlaps only where the shapes really cross; its manifold is read afresh each step.
            if (trigger && p.getDistance() >= 0.0f) continue;
            Collider* a = ColliderOf(o0, p.m_index0);
            Collider* b = ColliderOf(o1, p.m_index1);
            if (a == nullptr || b == nullptr) continue;
            if (c0 != nullptr && (a != c0 || b != c1)) {
                if (ContactAllowed(*c0, *c1)) _contacts.AddFound(c0, c1, trigger, _rawPoints);
                _rawPoints.clear();
            }
            c0 = a;
            c1 = b;
            if (!trigger) {
                const btVector3 mid = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
                _rawPoints.push_back({FromBullet(mid), FromBullet(p.m_normalWorldOnB), p.getDistance()});
            }
        }
        if (c0 != nullptr && ContactAllowed(*c0, *c1)) _contacts.AddFound(c0, c1, trigger, _rawPoints);
        // Stale trigger points would hold an overlap for a few steps after it ended.
        if (trigger) m->clearManifold();
    }
    // Trigger pairs of convex shapes come as a list of overlaps instead (TriggerDispatcher).
    for (const TriggerDispatcher::Overlap& o : _bt->dispatcher.overlaps()) {
        Collider* a = ColliderOf(*o.a, o.childA);
        Collider* b = ColliderOf(*o.b, o.childB);
        if (a != nullptr && b != nullptr && ContactAllowed(*a, *b)) _contacts.AddFound(a, b, true, {});
    }
    _bt->dispatcher.ClearOverlaps();
}

// ---- Queries ----

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           RaycastHit* hit) {
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0.0f)) return false;
    if (autoSyncTransforms) SyncTransforms();
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBullet(origin), to = ToBullet(origin + dir * length);
    RayCollector cb(static_cast<uint32_t>(layerMask), false);
    _bt->world.rayTest(from, to, cb);
    if (cb.best.collider == nullptr) return false;
    if (hit != nullptr) {
        Collider* c = cb.best.collider;
        hit->collider = c;
        hit->rigidbody = c->_body;
        hit->transform = c->_body != nullptr ? &c->_body->transform() : &c->transform();
        hit->distance = cb.best.fraction * length;
        hit->point = origin + dir * hit->distance;
        hit->normal = cb.best.normal;
    }
    return true;
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                             std::vector<RaycastHit>& hits) {
    hits.clear();
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0.0f)) return 0;
    if (autoSyncTransforms) SyncTransforms();
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBullet(origin), to = ToBullet(origin + dir * length);
    std::vector<RawRayHit>& raw = _rayHits;
    raw.clear();
    RayCollector cb(static_cast<uint32_t>(layerMask), true);
    cb.hits = &raw;
    _bt->world.rayTest(from, to, cb);
    // One hit per collider, its nearest; nearest first, ties in creation order.
    std::sort(raw.begin(), raw.end(), [](const auto& a, const auto& b) {
        if (a.collider != b.collider) return a.collider->creationSerial() < b.collider->creationSerial();
        return a.fraction < b.fraction;
    });
    for (size_t i = 0; i < raw.size(); ++i) {
        if (i > 0 && raw[i].collider == raw[i - 1].collider) continue;
        Collider* c = raw[i].collider;
        RaycastHit h;
        h.collider = c;
        h.rigidbody = c->_body;
        h.transform = c->_body != nullptr ? &c->_body->transform() : &c->transform();
        h.distance = raw[i].fraction * length;
        h.point = origin + dir * h.distance;
        h.normal = raw[i].normal;
        hits.push_back(h);
    }
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->creationSerial() < b.collider->creationSerial();
    });
    return static_cast<int>(hits.size());
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& results) {
    results.clear();
    if (autoSyncTransforms) SyncTransforms();
    _bt->querySphere.setUnscaledRadius(std::max(radius, kMinQueryRadius));
    _bt->queryObject.setWorldTransform(ToBullet(center, Quaternion::identity()));
    SphereCollector cb(static_cast<uint32_t>(layerMask), &_bt->queryObject, &results);
    _bt->world.contactTest(&_bt->queryObject, cb);
    std::sort(results.begin(), results.end(),
              [](const Collider* a, const Collider* b) { return a->creationSerial() < b->creationSerial(); });
    results.erase(std::unique(results.begin(), results.end()), results.end());
    return static_cast<int>(results.size());
}
