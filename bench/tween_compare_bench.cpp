// Our tween service next to the tweeny library doing the same work: n float tweens from 0 to 1, each
// with its own duration, played back and forth for ever, every value written every frame.
#include "platform/tween/TweenService.h"
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameMs = 16;

float DurationOf(size_t i) { return 0.5f + 0.0001f * static_cast<float>(i % 10000); }

void BM_OursYoyo(benchmark::State& state) {
    TweenService tweens;
    std::vector<float> values(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < values.size(); ++i) {
        float* v = &values[i];
        tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, DurationOf(i)).SetLoops(-1, LoopType::Yoyo);
    }
    tweens.Update(UpdateType::Normal, kFrame, kFrame);
    for (auto _ : state) {
        tweens.Update(UpdateType::Normal, kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OursYoyo)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_TweenyYoyo(benchmark::State& state) {
    using T = tweeny::tween<float>;
    std::vector<T> tweens;
    std::vector<float> values(static_cast<size_t>(state.range(0)));
    tweens.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        tweens.push_back(tweeny::from(0.0f).to(1.0f).during(static_cast<int>(DurationOf(i) * 1000.0f)));
    }
    auto frame = [&] {
        for (size_t i = 0; i < tweens.size(); ++i) {
            T& t = tweens[i];
            values[i] = t.step(kFrameMs);
            // Back and forth for ever, as the other side's yoyo loops.
            if (t.direction() > 0 && t.progress() >= 1.0f) t.backward();
            else if (t.direction() < 0 && t.progress() <= 0.0f) t.forward();
        }
    };
    frame();
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenyYoyo)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
