// The player's runner, one frame of exactly one physics step: steering from a dragged finger, forward
// speed, two lane rays and a ground ray, growth, eleven parts drawn, the animator's pose of the figure
// and the physics of its body on the road. Budget: well under a millisecond (a small share of a 16.7 ms
// phone frame, which also draws the level, the opponent and the effects); "shrinking" adds one part
// that redraws its clipped tube every frame. Nothing is allocated per frame: allocs_per_frame stays 0
// but for the engine's contact lists growing the first time a rare pair of contacts meets.
#include "character/StringCharacter.h"
#include "body/StringPart.h"
#include "content/CookedRunner.h"
#include "content/LayerTable.h"
#include "content/RunnerTemplate.h"
#include "content/RunnerTuning.h"
#include "flow/GameManager.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/time/MainLoop.h"
#include "platform/tween/Tweens.h"
#include "ui/UIManager.h"
#include <benchmark/benchmark.h>
#include "support/AllocationCounter.h"


namespace {
constexpr float kStep = 0.02f;

void ResetEngine() {
    World::Get().Reset();
    SceneManager::Reset();
    RoutineScheduler::Get().Clear();
    Tweens::Reset();
    MainLoop::Get().ClearServices();
    MainLoop::Get().ResetClock();
    PhysicsWorld::Get().Reset();
    Input::Reset();
}

// The runner on a straight road 20 000 units long, driven each step as the dispatcher drives it.
class Driver final : public Behaviour {
public:
    StringCharacter* runner = nullptr;

protected:
    void Update() override { runner->_Update(); }
    void FixedUpdate() override { runner->_FixedUpdate(); }
};

StringCharacter* BuildScene() {
    World& world = World::Get();
    world.BeginBuild();
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    GameObject::Create("Canvas")->AddComponent<UIManager>();
    GameObject* road = GameObject::Create("Road");
    road->layer = LayerMask::NameToLayer("Ground");
    road->transform().SetPosition({0, -0.5f, 10000});
    road->AddComponent<BoxCollider>()->size = {20, 1, 20010};
    auto* path = GameObject::Create("Level")->AddComponent<SplineComputer>();
    path->type = SplineComputer::Type::Linear;
    path->SetPoints({SplinePoint({0, 0, 20000}), SplinePoint({0, 0, 0})});
    GameObject* f = GameObject::Create("PlayerFollower");
    auto* follower = f->AddComponent<SplineFollower>();
    follower->direction = SplineDirection::Backward;
    follower->follow = false;
    follower->spline = path;
    follower->startPosition = 1.0;
    // The yarn the game ships.
    const CookedRunner yarn = CookedRunner::LoadFile(CookedRunner::FileIn(SKEIN_SOURCE_DIR "/assets")).value_or(CookedRunner{});
    auto* runner = BuildRunner(&f->transform(), RunnerTuning{}, yarn)->GetComponent<StringCharacter>();
    GameObject::Create("Driver")->AddComponent<Driver>()->runner = runner;
    world.EndBuild();
    return runner;
}

void Frame(int frame) {
    // A finger sweeping left and right across a fifth of the screen.
    const int k = frame % 40;
    Input::FeedPointer(true, {270.0f + 6.0f * static_cast<float>(k < 20 ? k : 40 - k), 300.0f});
    MainLoop::Get().Frame(kStep);
}

void RunnerFrame(benchmark::State& state, bool shrinking) {
    ResetEngine();
    LayerTable::LoadFromFolder(SKEIN_SOURCE_DIR "/assets/config");
    MainLoop::Get().SetPhysics(&PhysicsWorld::Get());
    StringCharacter* runner = BuildScene();
    MainLoop::Get().Frame(kStep);
    runner->StartPlaying();
    runner->scaleTarget = 1.0f;
    StringPart* part = runner->stringParts[5].get();
    int frame = 0;
    for (; frame < 600; ++frame) {  // warm-up: every list the step uses has grown
        if (shrinking) part->fillMultiplier = 0.9f - 0.8f * static_cast<float>(frame % 50) / 50.0f;
        Frame(frame);
    }

    const long long before = AllocationCounter::Count();
    long frames = 0;
    for (auto _ : state) {
        // A shrinking torso clips and rebuilds its tube every frame, from full to nearly empty and again.
        if (shrinking) part->fillMultiplier = 0.9f - 0.8f * static_cast<float>(frames % 50) / 50.0f;
        Frame(frame++);
        ++frames;
    }
    const long long allocations = AllocationCounter::Count() - before;
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    ResetEngine();
    LayerMask::ResetNames();
}

void BM_RunnerFrame(benchmark::State& state) { RunnerFrame(state, false); }
void BM_RunnerFrameShrinking(benchmark::State& state) { RunnerFrame(state, true); }

BENCHMARK(BM_RunnerFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunnerFrameShrinking)->Unit(benchmark::kMicrosecond);

}  // namespace
