// The loose strings' steady cost. Budget: string parts whose emitters draw loose strings without a
// break (as every part does through the final roll), with the node pool recycling their nodes,
// allocate nothing per physics step once warmed up: every node, path, point list and mesh buffer is
// reused. Each iteration is one frame of exactly one physics step; allocations are counted by the
// test support's counting allocator and reported per step.
#include "body/NodePool.h"
#include "body/StringEmitter.h"
#include "body/StringPart.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/spline/PathNode.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/TubeGenerator.h"
#include "platform/time/MainLoop.h"
#include "platform/tween/Tweens.h"
#include <benchmark/benchmark.h>
#include "support/AllocationCounter.h"
#include <vector>


namespace {

constexpr float kStep = 0.02f;
constexpr int kNodesPerEmitter = 26;  // 10 s of nodes at 0.5 s, the string's first ones, and spare
constexpr int kMaxPoints = 20;

void ResetEngine() {
    World::Get().Reset();
    SceneManager::Reset();
    RoutineScheduler::Get().Clear();
    Tweens::Reset();
    MainLoop::Get().ClearServices();
    MainLoop::Get().ResetClock();
    PhysicsWorld::Get().Reset();
}

// `emitters` parts side by side, each with an emitter that never stops, and a pool sized for them.
std::vector<StringEmitter*> BuildScene(int emitters) {
    std::vector<StringEmitter*> out;
    World& world = World::Get();
    world.BeginBuild();
    GameObject* poolObject = GameObject::Create("NodePool");
    auto* pool = poolObject->AddComponent<NodePool>();
    for (int i = 0; i < emitters * kNodesPerEmitter; ++i) {
        GameObject* n = GameObject::Create("Node", &poolObject->transform());
        pool->nodes.push_back(n->AddComponent<PathNode>());
        n->AddComponent<Rigidbody>();
        n->AddComponent<SphereCollider>()->radius = 0.05f;
        n->SetActive(false);
    }
    for (int i = 0; i < emitters * 2; ++i) {
        GameObject* s = GameObject::Create("LooseString", &poolObject->transform());
        pool->splines.push_back(s->AddComponent<SplineComputer>());
        s->AddComponent<TubeGenerator>();
        s->AddComponent<MeshRenderer>();
        s->SetActive(false);
    }
    for (int e = 0; e < emitters; ++e) {
        GameObject* part = GameObject::Create("Part");
        part->transform().SetPosition(Vector3(static_cast<float>(e), 1, 0));
        part->AddComponent<StringPart>();
        GameObject* mesh = GameObject::Create("String", &part->transform());
        auto* path = mesh->AddComponent<SplineComputer>();
        path->SetPoints({SplinePoint(Vector3(static_cast<float>(e), 1, 0)), SplinePoint(Vector3(static_cast<float>(e), 2, 0))});
        mesh->AddComponent<TubeGenerator>();
        mesh->AddComponent<MeshRenderer>();
        auto* emitter = GameObject::Create("Emitter", &part->transform())->AddComponent<StringEmitter>();
        emitter->maxSplinePoints = kMaxPoints;
        emitter->canEmit = true;
        emitter->canAdd = true;
        out.push_back(emitter);
        GameObject::Create("Bone", &part->transform());
    }
    world.EndBuild();
    return out;
}

// Runs forward with the bodies moving as a runner does.
void Run(const std::vector<StringEmitter*>& emitters, int frames, int& frame) {
    for (int i = 0; i < frames; ++i, ++frame) {
        const float z = 0.2f * static_cast<float>(frame);
        for (StringEmitter* e : emitters) e->transform().parent()->SetPosition(Vector3(e->transform().position().x, 1, z));
        MainLoop::Get().Frame(kStep);
    }
}

void SteadyEmission(benchmark::State& state, bool withPhysics) {
    ResetEngine();
    if (withPhysics) MainLoop::Get().SetPhysics(&PhysicsWorld::Get());
    const std::vector<StringEmitter*> emitters = BuildScene(static_cast<int>(state.range(0)));
    int frame = 0;
    Run(emitters, 1500, frame);  // 30 s: every node has cycled and every list has grown to its peak

    const long long before = AllocationCounter::Count();
    long steps = 0;
    for (auto _ : state) {
        Run(emitters, 1, frame);
        ++steps;
    }
    const long long allocations = AllocationCounter::Count() - before;
    state.counters["allocs_per_step"] = steps > 0 ? static_cast<double>(allocations) / static_cast<double>(steps) : 0.0;
    state.counters["emitters"] = static_cast<double>(emitters.size());
    ResetEngine();
}

void BM_SteadyEmission(benchmark::State& state) { SteadyEmission(state, false); }
void BM_SteadyEmissionWithPhysics(benchmark::State& state) { SteadyEmission(state, true); }

BENCHMARK(BM_SteadyEmission)->Arg(1)->Arg(11)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SteadyEmissionWithPhysics)->Arg(1)->Arg(11)->Unit(benchmark::kMicrosecond);

}  // namespace
