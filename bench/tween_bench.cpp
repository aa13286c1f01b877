// The tween service's per-frame cost. Budget: 10,000 active float tweens updated in at most 100 µs per
// frame (release build), allocating nothing; bench_tween_compare sets it against the tweeny library.
#include "platform/tween/TweenService.h"
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Tweens that loop for ever so they stay active; durations differ so loops end on different frames.
void FillFloatTweens(TweenService& tweens, std::vector<float>& values, Ease ease) {
    for (size_t i = 0; i < values.size(); ++i) {
        float* v = &values[i];
        tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.0001f * static_cast<float>(i))
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(ease);
    }
    tweens.Update(UpdateType::Normal, kFrame, kFrame);  // all listed and started
}

void BM_UpdateFloatTweens(benchmark::State& state) {
    TweenService tweens;
    std::vector<float> values(static_cast<size_t>(state.range(0)));
    FillFloatTweens(tweens, values, Ease::Linear);
    for (auto _ : state) {
        tweens.Update(UpdateType::Normal, kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateFloatTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_UpdateFloatTweensOutElastic(benchmark::State& state) {
    TweenService tweens;
    std::vector<float> values(static_cast<size_t>(state.range(0)));
    FillFloatTweens(tweens, values, Ease::OutElastic);
    for (auto _ : state) {
        tweens.Update(UpdateType::Normal, kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateFloatTweensOutElastic)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Value tweens, their callbacks given as lambdas (kept in the hot part) or as std::functions (beside the
// record, one more cache line and an indirect call).
template <bool wrapped>
void BM_UpdateValueTweens(benchmark::State& state) {
    TweenService tweens;
    std::vector<float> values(10000);
    for (size_t i = 0; i < values.size(); ++i) {
        float* v = &values[i];
        auto write = [v](float x) { *v = x; };
        const float duration = 0.5f + 0.0001f * static_cast<float>(i);
        if constexpr (wrapped) {
            tweens.Value(0.0f, 1.0f, duration, std::function<void(float)>(write)).SetLoops(-1, LoopType::Yoyo);
        } else {
            tweens.Value(0.0f, 1.0f, duration, write).SetLoops(-1, LoopType::Yoyo);
        }
    }
    tweens.Update(UpdateType::Normal, kFrame, kFrame);
    for (auto _ : state) {
        tweens.Update(UpdateType::Normal, kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_UpdateValueTweens<false>)->Name("BM_UpdateValueTweens/lambda")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateValueTweens<true>)->Name("BM_UpdateValueTweens/function")->Unit(benchmark::kMicrosecond);

// Tweens linked to live objects, as the game's are: each checks its object before it steps.
void BM_UpdateLinkedTweens(benchmark::State& state) {
    TweenService tweens;
    std::vector<float> values(10000);
    std::vector<ObjectHandle> objects(100);
    for (ObjectHandle& o : objects) o.slot = HandleRegistry::Acquire(o.generation);
    for (size_t i = 0; i < values.size(); ++i) {
        float* v = &values[i];
        tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.0001f * static_cast<float>(i))
            .SetLoops(-1, LoopType::Yoyo)
            .SetLink(objects[i % objects.size()]);
    }
    tweens.Update(UpdateType::Normal, kFrame, kFrame);
    for (auto _ : state) {
        tweens.Update(UpdateType::Normal, kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    for (const ObjectHandle& o : objects) HandleRegistry::Release(o.slot);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_UpdateLinkedTweens)->Unit(benchmark::kMicrosecond);

// A frame in which a tenth of the tweens are killed and replaced: kills, compaction and pool reuse.
void BM_UpdateWithChurn(benchmark::State& state) {
    TweenService tweens;
    std::vector<float> values(10000);
    FillFloatTweens(tweens, values, Ease::Linear);
    std::vector<Tween> churn;
    for (size_t i = 0; i < 1000; ++i) {
        float* v = &values[i];
        churn.push_back(tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 2.0f, 1.0f).SetLoops(-1));
    }
    for (auto _ : state) {
        for (Tween& t : churn) {
            t.Kill();
            float* v = &values[0];
            t = tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 2.0f, 1.0f).SetLoops(-1);
        }
        tweens.Update(UpdateType::Normal, kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_UpdateWithChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
