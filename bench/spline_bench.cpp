// Spline costs on the string body's hot paths. Budget: one tube rebuild of a 40-point string with 4
// sides at most 20 µs, because eleven string parts (and their loose strings) may rebuild in one frame.
// Steady rebuilds must allocate nothing: the counting allocator counts every operator new; we report
// allocations per rebuild after a warm-up.
#include <benchmark/benchmark.h>
#include "support/AllocationCounter.h"
#include <cmath>
#include <vector>
#include "platform/render/Mesh.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/TubeGenerator.h"


namespace {
constexpr int kPoints = 40;
constexpr double kBudgetUs = 20.0;

// A limb string: 40 points along a gentle curve, Catmull-Rom at the default sample rate, 4-sided tube.
struct StringScene {
    SplineComputer* path = nullptr;
    TubeGenerator* tube = nullptr;

    explicit StringScene(int sampleRate) {
        World::Get().Reset();
        World::Get().BeginBuild();
        path = GameObject::Create("String")->AddComponent<SplineComputer>();
        path->sampleRate = sampleRate;
        std::vector<SplinePoint> points;
        for (int i = 0; i < kPoints; ++i) {
            const float t = static_cast<float>(i) / (kPoints - 1);
            SplinePoint p({0.05f * std::sin(6.0f * t), 1.6f * t, 0.04f * std::cos(4.0f * t)});
            p.color = Color(t, 0.5f, 1.0f - t);
            points.push_back(p);
        }
        path->SetPoints(points);
        tube = path->gameObject().AddComponent<TubeGenerator>();
        tube->sides = 4;
        tube->size = 0.18f;
        World::Get().EndBuild();
        path->RebuildImmediate();
        tube->RebuildImmediate();
    }
    ~StringScene() { World::Get().Reset(); }
};

void Report(benchmark::State& state, long allocations, double rebuilds, bool budgeted) {
    state.counters["allocs_per_rebuild"] = rebuilds > 0 ? static_cast<double>(allocations) / rebuilds : 0.0;
    if (budgeted) state.counters["budget_us"] = kBudgetUs;
}

// The shrinking part: the clip end moves every frame and the tube is rebuilt; the path stays.
void BM_TubeRebuild_ClipMoves(benchmark::State& state) {
    StringScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 100; ++i) {  // warm-up over the whole clip range
        scene.tube->clipTo = 1.0 - i / 100.0;
        scene.tube->RebuildImmediate();
    }
    const long before = AllocationCounter::Count();
    int frame = 0;
    for (auto _ : state) {
        scene.tube->clipTo = 1.0 - 0.005 * (frame++ % 200);
        scene.tube->RebuildImmediate();
        benchmark::DoNotOptimize(scene.tube->mesh()->vertices.data());
    }
    Report(state, AllocationCounter::Count() - before, static_cast<double>(state.iterations()), true);
}
BENCHMARK(BM_TubeRebuild_ClipMoves)->Arg(10)->Arg(6)->Unit(benchmark::kMicrosecond);

// The whole string drawn (the worst case of the clip).
void BM_TubeRebuild_Full(benchmark::State& state) {
    StringScene scene(static_cast<int>(state.range(0)));
    scene.tube->RebuildImmediate();
    const long before = AllocationCounter::Count();
    for (auto _ : state) {
        scene.tube->RebuildImmediate();
        benchmark::DoNotOptimize(scene.tube->mesh()->vertices.data());
    }
    Report(state, AllocationCounter::Count() - before, static_cast<double>(state.iterations()), true);
    state.counters["vertices"] = static_cast<double>(scene.tube->mesh()->vertices.size());
}
BENCHMARK(BM_TubeRebuild_Full)->Arg(10)->Arg(6)->Unit(benchmark::kMicrosecond);

// A loose string: a node moves a point, the path and then its tube rebuild. Not under the tube budget:
// loose strings sample at rate 6 and are few; a limb's local-space string never rebuilds its path in play.
void BM_PathAndTubeRebuild_PointMoves(benchmark::State& state) {
    StringScene scene(static_cast<int>(state.range(0)));
    const long before = AllocationCounter::Count();
    int frame = 0;
    for (auto _ : state) {
        const int i = frame++ % kPoints;
        scene.path->SetPointPosition(i, scene.path->GetPointPosition(i) + Vector3(0, 0, (frame & 1) ? 0.001f : -0.001f));
        scene.path->RebuildImmediate();
        scene.tube->RebuildImmediate();
        benchmark::DoNotOptimize(scene.tube->mesh()->vertices.data());
    }
    Report(state, AllocationCounter::Count() - before, static_cast<double>(state.iterations()), false);
}
BENCHMARK(BM_PathAndTubeRebuild_PointMoves)->Arg(10)->Arg(6)->Unit(benchmark::kMicrosecond);

void BM_PathRebuild(benchmark::State& state) {
    StringScene scene(10);
    for (auto _ : state) {
        scene.path->RebuildImmediate();
        benchmark::DoNotOptimize(scene.path->samples().data());
    }
}
BENCHMARK(BM_PathRebuild)->Unit(benchmark::kMicrosecond);

// A follower or a part placing its emitter: one evaluation at an arbitrary percent.
void BM_Evaluate(benchmark::State& state) {
    StringScene scene(10);
    SplineSample s;
    double p = 0.0;
    for (auto _ : state) {
        p += 0.618033988749895;
        if (p >= 1.0) p -= 1.0;
        scene.path->Evaluate(p, s);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_Evaluate);

void BM_Project(benchmark::State& state) {
    StringScene scene(10);
    float y = 0.0f;
    for (auto _ : state) {
        y = y > 1.6f ? 0.0f : y + 0.013f;
        benchmark::DoNotOptimize(scene.path->Project({0.2f, y, 0.1f}));
    }
}
BENCHMARK(BM_Project);
}  // namespace
