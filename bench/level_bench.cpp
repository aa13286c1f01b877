// One headless frame of a whole level: the runner, every level object, physics, tweens and the bot's
// input, measured in the middle of a run of the longest ordinary level. Allocations are counted.
#include "app/Bot.h"
#include "app/Game.h"
#include "character/StringCharacter.h"
#include "ui/UIManager.h"
#include <string>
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

// Plays `level` (one-based, as the player sees it) with the bot and measures its frames.
void RunLevelFrames(benchmark::State& state, int level) {
    Options o;
    o.headless = true;
    o.dataDir = (fs::temp_directory_path() / "skein-level-bench").string();
    o.assetsDir = (fs::path(SKEIN_SOURCE_DIR) / "assets").string();
    fs::remove_all(o.dataDir);
    Input::Reset();  // a finger the last run left down would swallow the bot's tap
    Game game(o);
    if (!game.Boot()) {
        state.SkipWithError(game.error().c_str());
        return;
    }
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
    const auto* runner = World::Get().FindObjectOfType<StringCharacter>();
    if (runner == nullptr || !runner->isPlaying) {
        const std::string why = std::string("the run did not start; main menu ") + (game.ReachedMainMenu() ? "reached" : "not reached") +
                                (runner ? "" : ", no runner") + ", screen " + std::to_string(UIManager::agent ? static_cast<int>(UIManager::agent->currentScreen) : -1);
        state.SkipWithError(why.c_str());
        game.Shutdown();
        return;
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
void BM_LevelFrame(benchmark::State& state) { RunLevelFrames(state, LongestLevel()); }

// The busiest level: traffic, rolling barrels, a push wall, a brick cluster, rotators and slow motion
// among the cutting hazards (template 38, level 39).
void BM_BusiestLevelFrame(benchmark::State& state) { RunLevelFrames(state, 39); }

// 900 frames after five seconds of warm-up: 15 s of the run, well before its 28 s end.
BENCHMARK(BM_BusiestLevelFrame)->Iterations(900)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrame)->Iterations(900)->Unit(benchmark::kMicrosecond);
}  // namespace
