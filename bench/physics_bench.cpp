// One physics step of a level-sized scene. Budget: at most 0.5 ms per step (release build) with 300
// static boxes, 40 triggers and 30 dynamic bodies that keep moving: they run across the boxes, pass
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
