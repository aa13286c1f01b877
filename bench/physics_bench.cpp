// One physics step of a level-sized scene, through the engine (BM_PhysicsStep) and in a bare Bullet
// world doing the same step (BM_BareBulletStep): the ratio of the two is the facade's cost. Budget: at
// most 0.5 ms per step (release build) with 300 static boxes, 40 triggers and 30 dynamic bodies that keep moving: they run across the boxes, pass
// through the triggers (enter and exit callbacks every few steps) and are put back at the start by
// code when they reach the end, as the level's runners and pieces are.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/World.h"
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>

namespace {

constexpr float kStep = 0.02f;
constexpr int kColumns = 20, kRows = 15;  // 300 boxes
constexpr float kSpacing = 2.5f;
constexpr float kLength = kColumns * kSpacing;

int g_contacts = 0;

class ContactCounter : public Behaviour {
protected:
    void OnTriggerEnter(Collider*) override { ++g_contacts; }
    void OnTriggerExit(Collider*) override { ++g_contacts; }
};

struct Scene {
    std::vector<Rigidbody*> bodies;
    std::vector<float> lanes;

    Scene() {
        World::Get().Reset();
        PhysicsWorld::Get().Reset();
        for (int c = 0; c < kColumns; ++c) {
            for (int r = 0; r < kRows; ++r) {
                GameObject* box = GameObject::Create("Track");
                box->transform().SetPosition(Vector3(c * kSpacing, -0.5f, r * kSpacing));
                box->AddComponent<BoxCollider>()->size = Vector3(2.2f, 1, 2.2f);
            }
        }
        for (int i = 0; i < 40; ++i) {
            GameObject* zone = GameObject::Create("Pickup");
            zone->transform().SetPosition(Vector3(3.0f + (i % 8) * 6.0f, 0.6f, (i / 8) * 3 * kSpacing));
            zone->AddComponent<BoxCollider>()->isTrigger = true;
            zone->AddComponent<ContactCounter>();
        }
        for (int i = 0; i < 30; ++i) {
            GameObject* go = GameObject::Create("Runner");
            const float lane = static_cast<float>(i % kRows) * kSpacing;
            go->transform().SetPosition(Vector3(static_cast<float>(i) * 1.6f, 0.5f, lane));
            Rigidbody* rb = go->AddComponent<Rigidbody>();
            rb->constraints = RigidbodyConstraints::FreezeRotation;
            go->AddComponent<SphereCollider>()->radius = 0.4f;
            bodies.push_back(rb);
            lanes.push_back(lane);
        }
    }
    ~Scene() {
        World::Get().Reset();
        PhysicsWorld::Get().Reset();
    }

    // What the game's per-step code does to its bodies: keep them running, bring them back.
    void Drive() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            Rigidbody* rb = bodies[i];
            Transform& t = rb->transform();
            const Vector3 p = t.position();
            if (p.x > kLength || p.y < -3.0f) t.SetPosition(Vector3(0.0f, 0.6f, lanes[i]));
            rb->SetVelocity(Vector3(7.0f, rb->velocity().y, 0.0f));
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Scene scene;
    PhysicsWorld& world = PhysicsWorld::Get();
    for (int i = 0; i < 200; ++i) {  // warm up: pairs found, pools filled
        scene.Drive();
        world.Simulate(kStep);
    }
    g_contacts = 0;
    for (auto _ : state) {
        scene.Drive();
        world.Simulate(kStep);
    }
    state.counters["contacts/step"] = benchmark::Counter(static_cast<double>(g_contacts) / static_cast<double>(state.iterations()));
    state.counters["touching pairs"] = static_cast<double>(world.touchingPairCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The same scene and the same step in a bare Bullet world, without the engine's facade: 300 static
// boxes, 40 sensing volumes without contact response, 30 spheres kept running and brought back, and the
// volumes' contacts read (and cleared) after each step as the facade reads them. BM_PhysicsStep over
// this is what the facade costs.
struct BareScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape boxShape{btVector3(1.1f, 0.5f, 1.1f)};
    btBoxShape zoneShape{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape sphereShape{0.4f};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<float> lanes;

    BareScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        auto place = [this](btCollisionShape* shape, const btVector3& at, int flags) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
            o->setCollisionFlags(flags);
            world.addCollisionObject(o.get());
            statics.push_back(std::move(o));
        };
        for (int c = 0; c < kColumns; ++c) {
            for (int r = 0; r < kRows; ++r) {
                place(&boxShape, btVector3(c * kSpacing, -0.5f, r * kSpacing), btCollisionObject::CF_STATIC_OBJECT);
            }
        }
        for (int i = 0; i < 40; ++i) {
            place(&zoneShape, btVector3(3.0f + (i % 8) * 6.0f, 0.6f, (i / 8) * 3 * kSpacing),
                  btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        for (int i = 0; i < 30; ++i) {
            const float lane = static_cast<float>(i % kRows) * kSpacing;
            btVector3 inertia(0, 0, 0);
            sphereShape.calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &sphereShape, inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(static_cast<float>(i) * 1.6f, 0.5f, lane));
            auto b = std::make_unique<btRigidBody>(info);
            b->setAngularFactor(0.0f);
            b->setSleepingThresholds(0.1f, 0.1f);
            world.addRigidBody(b.get());
            bodies.push_back(std::move(b));
            lanes.push_back(lane);
        }
    }
    ~BareScene() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }

    void Drive() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            btRigidBody& b = *bodies[i];
            const btVector3 p = b.getWorldTransform().getOrigin();
            if (p.x() > kLength || p.y() < -3.0f) {
                b.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, 0.6f, lanes[i])));
                b.setInterpolationWorldTransform(b.getWorldTransform());
                world.updateSingleAabb(&b);
            }
            b.setLinearVelocity(btVector3(7.0f, b.getLinearVelocity().y(), 0.0f));
            b.activate(true);
        }
    }

    int ReadTriggers() {
        int touching = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getBody0()->hasContactResponse() && m->getBody1()->hasContactResponse()) continue;
            for (int k = 0; k < m->getNumContacts(); ++k) {
                if (m->getContactPoint(k).getDistance() < 0.0f) {
                    ++touching;
                    break;
                }
            }
            m->clearManifold();
        }
        return touching;
    }
};

void BM_BareBulletStep(benchmark::State& state) {
    BareScene scene;
    for (int i = 0; i < 200; ++i) {
        scene.Drive();
        scene.world.stepSimulation(kStep, 0);
        scene.ReadTriggers();
    }
    int touching = 0;
    for (auto _ : state) {
        scene.Drive();
        scene.world.stepSimulation(kStep, 0);
        touching += scene.ReadTriggers();
    }
    state.counters["trigger overlaps/step"] = static_cast<double>(touching) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

// The runner's queries each step: two sideways lane rays and a ground ray, on the same scene.
void BM_ThreeRaycasts(benchmark::State& state) {
    Scene scene;
    PhysicsWorld& world = PhysicsWorld::Get();
    for (int i = 0; i < 50; ++i) world.Simulate(kStep);
    RaycastHit hit;
    for (auto _ : state) {
        const Vector3 from(20, 0.5f, 5);
        benchmark::DoNotOptimize(Physics::Raycast(from, Vector3::right(), 20.0f, Physics::kAllLayers, hit));
        benchmark::DoNotOptimize(Physics::Raycast(from, Vector3::left(), 20.0f, Physics::kAllLayers, hit));
        benchmark::DoNotOptimize(Physics::Raycast(from + Vector3(0, 2.5f, 0), Vector3::down(), 3.5f, Physics::kAllLayers, hit));
    }
}
BENCHMARK(BM_ThreeRaycasts)->Unit(benchmark::kMicrosecond);

}  // namespace
