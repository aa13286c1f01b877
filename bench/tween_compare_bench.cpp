// Our tween service next to the tweeny library doing the same work: n float tweens from 0 to 1, linear,
// each with its own duration, played back and forth for ever, every value written to its own float every
// frame. Each side's frame is a function of its own, so that callgrind counts the instructions of one
// frame (inclusive cost / calls) for both: scripts/bench-tweens runs it.
#include "platform/tween/TweenService.h"
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameMs = 16;

float DurationOf(size_t i) { return 0.5f + 0.0001f * static_cast<float>(i % 10000); }

[[gnu::noinline]] void OursFrame(TweenService& tweens) { tweens.Update(UpdateType::Normal, kFrame, kFrame); }

void BM_OursYoyo(benchmark::State& state) {
    TweenService tweens;
    std::vector<float> values(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < values.size(); ++i) {
        float* v = &values[i];
        tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, DurationOf(i)).SetLoops(-1, LoopType::Yoyo);
    }
    tweens.Update(UpdateType::Normal, kFrame, kFrame);  // lists and starts them all: not a frame to count
    for (auto _ : state) {
        OursFrame(tweens);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OursYoyo)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

using TweenyFloat = tweeny::tween<float>;

[[gnu::noinline]] void TweenyFrame(std::vector<TweenyFloat>& tweens, std::vector<float>& values) {
    for (size_t i = 0; i < tweens.size(); ++i) {
        TweenyFloat& t = tweens[i];
        values[i] = t.step(kFrameMs);
        // Back and forth for ever, as the other side's yoyo loops.
        if (t.direction() > 0 && t.progress() >= 1.0f) t.backward();
        else if (t.direction() < 0 && t.progress() <= 0.0f) t.forward();
    }
}

void BM_TweenyYoyo(benchmark::State& state) {
    std::vector<TweenyFloat> tweens;
    std::vector<float> values(static_cast<size_t>(state.range(0)));
    tweens.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        tweens.push_back(tweeny::from(0.0f).to(1.0f).during(static_cast<int>(DurationOf(i) * 1000.0f)));
    }
    TweenyFrame(tweens, values);
    for (auto _ : state) {
        TweenyFrame(tweens, values);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenyYoyo)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
