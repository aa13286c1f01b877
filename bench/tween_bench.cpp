// The tween service's per-frame cost. Budget: 10,000 active float tweens updated in at most 100 µs per
// frame (release build), allocating nothing; bench_tween_compare sets it against the tweeny library.
#include "platform/tween/TweenService.h"
#include <benchmark/benchmark.h>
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
