// One headless frame of a whole level: the runner, every level object, physics, tweens and the bot's
// input, measured in the middle of a run of the longest ordinary level. Allocations are counted.
#include "app/Bot.h"
#include "app/Game.h"
#include "character/StringCharacterAI.h"
#include "flow/LevelManager.h"
#include "flow/SaveKeys.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/store/PlayerPrefs.h"
#include <benchmark/benchmark.h>
#include "support/AllocationCounter.h"
#include <filesystem>


namespace {
namespace fs = std::filesystem;

int LongestLevel() {
    int count = 0;
    for (const auto& e : fs::directory_iterator(fs::path(SKEIN_SOURCE_DIR) / "assets" / "levels")) {
        if (e.path().extension() == ".json") ++count;
    }
    return count;  // levels grow longer with their number
}

void BM_LevelFrame(benchmark::State& state) {
    Options o;
    o.headless = true;
    o.dataDir = (fs::temp_directory_path() / "skein-level-bench").string();
    o.assetsDir = (fs::path(SKEIN_SOURCE_DIR) / "assets").string();
    fs::remove_all(o.dataDir);
    Game game(o);
    if (!game.Boot()) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    const int level = LongestLevel();
    PlayerPrefs::SetInt(SaveKeys::LEVEL, level - 1);
    game.LoadFirstScene();
    constexpr float kFrame = 1.0f / 60.0f;
    for (int i = 0; i < 600 && !game.ReachedMainMenu(); ++i) game.Frame(kFrame);
    Bot bot;
    int64_t frame = 0;
    // Warm up: start the run and play five seconds, so pools and lists have reached their size.
    for (int i = 0; i < 300; ++i, ++frame) {
        bot.Feed(frame);
        game.Frame(kFrame);
    }
    size_t objects = World::Get().objects().size();
    const long long before = AllocationCounter::Count();
    int64_t frames = 0;
    for (auto _ : state) {
        bot.Feed(frame++);
        game.Frame(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(frames);
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["level"] = level;
    game.Shutdown();
}
// 900 frames after five seconds of warm-up: 15 s of the run, well before its 28 s end.
BENCHMARK(BM_LevelFrame)->Iterations(900)->Unit(benchmark::kMicrosecond);

// One headless frame of a race: the runner and the opponent on the level-10 race, both steering, both
// progress bars, the opponent's decisions and dodge probes included. "opponent_playing" is 1 when the
// opponent was still racing at the end of the measured frames.
void BM_RaceLevelFrame(benchmark::State& state) {
    Options o;
    o.headless = true;
    o.dataDir = (fs::temp_directory_path() / "skein-race-bench").string();
    o.assetsDir = (fs::path(SKEIN_SOURCE_DIR) / "assets").string();
    fs::remove_all(o.dataDir);
    Game game(o);
    if (!game.Boot()) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    PlayerPrefs::SetInt(SaveKeys::LEVEL, 9);
    game.LoadFirstScene();
    constexpr float kFrame = 1.0f / 60.0f;
    for (int i = 0; i < 600 && !game.ReachedMainMenu(); ++i) game.Frame(kFrame);
    Bot bot;
    int64_t frame = 0;
    for (int i = 0; i < 300; ++i, ++frame) {
        bot.Feed(frame);
        game.Frame(kFrame);
    }
    const long long before = AllocationCounter::Count();
    int64_t frames = 0;
    for (auto _ : state) {
        bot.Feed(frame++);
        game.Frame(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(frames);
    const auto* ai = World::Get().FindObjectOfType<StringCharacterAI>();
    state.counters["opponent_playing"] = ai != nullptr && ai->isPlaying ? 1.0 : 0.0;
    state.counters["objects"] = static_cast<double>(World::Get().objects().size());
    game.Shutdown();
}
// 720 frames after five seconds: 12 s of the 19 s race, both runners still on the road.
BENCHMARK(BM_RaceLevelFrame)->Iterations(720)->Unit(benchmark::kMicrosecond);
}  // namespace
