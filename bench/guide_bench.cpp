// The tutorial-guide mask, worked out every frame the guide shows: the holes of its targets and the
// dark pieces around them, for the window to draw. Steady frames allocate nothing.
#include <benchmark/benchmark.h>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GuideOverlay.h"
#include "platform/ui/RectTransform.h"
#include "support/AllocationCounter.h"
#include <vector>

static void BM_GuideMaskPieces(benchmark::State& state) {
    World::Get().Reset();
    const int targets = static_cast<int>(state.range(0));
    World::Get().BeginBuild();
    Transform& canvas = GameObject::Create("MainMenu")->AddComponent<Canvas>()->transform();
    std::vector<RectTransform*> rects;
    for (int i = 0; i < targets; ++i) {
        auto* rect = GameObject::Create("step", &canvas)->AddComponent<RectTransform>();
        rect->anchoredPosition = {-300.0f + 200.0f * static_cast<float>(i), -500.0f + 350.0f * static_cast<float>(i)};
        rect->sizeDelta = {300.0f, 150.0f};
        rects.push_back(rect);
    }
    World::Get().EndBuild();
    GuideOverlay overlay;
    overlay.SetTargets(rects);
    overlay.Show(0);
    const Vector2 screen(1080, 1920);
    std::vector<Rect> holes, pieces;
    std::vector<float> xs, ys;
    overlay.MaskPieces(screen, holes, xs, ys, pieces);  // warm: the lists take their size
    const long long before = AllocationCounter::Count();
    long long frames = 0;
    for (auto _ : state) {
        overlay.MaskPieces(screen, holes, xs, ys, pieces);
        benchmark::DoNotOptimize(pieces.data());
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(frames) : 0.0;
    state.counters["pieces"] = static_cast<double>(pieces.size());
    World::Get().Reset();
}
BENCHMARK(BM_GuideMaskPieces)->Arg(1)->Arg(2)->Arg(3);
