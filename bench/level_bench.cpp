// One headless frame of a whole level: the runner, every level object, physics and tweens, measured in
// the middle of a run of the longest ordinary level, over most of the run of the level with the most
// swings and pads, in the busiest level, and over the whole run of every level (BM_EachLevel/N:
// median_us and p95_us per level). The bot's input is timed apart (bot_us).
// Allocations are counted, operator new and the blocks Bullet's heap takes from the system heap;
// frames_allocating says in how many measured frames any happened. A run that does not start is
// reported, not measured. The motorcycle's frame is measured on group B's last bonus level.
#include "app/Bot.h"
#include "app/Game.h"
#include "character/StringCharacter.h"
#include "character/StringCharacterAI.h"
#include "flow/LevelManager.h"
#include "flow/SaveKeys.h"
#include "platform/input/Input.h"
#include "platform/physics/BulletHeap.h"
#include "platform/scene/World.h"
#include "platform/store/AutoSave.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/MainLoop.h"
#include "platform/time/Time.h"
#include "support/AllocationCounter.h"
#include "ui/UIManager.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

int LongestLevel() {
    int count = 0;
    for (const auto& e : fs::directory_iterator(fs::path(SKEIN_SOURCE_DIR) / "assets" / "levels")) {
        if (e.path().extension() == ".json") ++count;
    }
    return count;  // levels grow longer with their number
}

// How often `word` occurs in the text of level file n (one-based level number).
int Occurrences(int level, const std::string& word) {
    const std::string name = fmt::format("{:03}.json", level - 1);
    std::ifstream in(fs::path(SKEIN_SOURCE_DIR) / "assets" / "levels" / name);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    int n = 0;
    for (size_t at = s.find(word); at != std::string::npos; at = s.find(word, at + word.size())) ++n;
    return n;
}

// The level whose run swings and flies most: swing gaps and jump pads together.
int BusiestSwingLevel() {
    int best = 1, most = -1;
    for (int level = 1; level <= LongestLevel(); ++level) {
        const int n = Occurrences(level, "\"SwingGap\"") + Occurrences(level, "\"JumpPad\"");
        if (n > most) {
            most = n;
            best = level;
        }
    }
    return best;
}

// The measured frame, kept out of line so that a profiler can collect exactly the measured frames
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*MeasuredFrame*').
[[gnu::noinline]] void MeasuredFrame(Game& game, float dt) { game.Frame(dt); }
[[gnu::noinline]] void MeasuredLoopFrame(float dt) { MainLoop::Get().Frame(dt); }

// Every allocation: operator new, and the blocks Bullet's recycling heap takes from the system heap.
long long Allocations() { return AllocationCounter::Count() + BulletHeap::HeapAllocations(); }

// Plays `level` with the bot in a game of its own (each repetition boots a fresh one): `warmUpFrames`
// unmeasured (the run starts, pools and lists reach their size), then one measured frame per iteration.
// The time is the game's frame alone; the bot's look at the scene is timed apart (bot_us).
// median_us and p95_us are over the frames in which the runner was playing (run_frames of them): a run
// the bot lost early shows a small run_frames instead of a cheap median of lose-screen frames.
void PlayLevel(benchmark::State& state, int level, int warmUpFrames) {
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
    PlayerPrefs::SetInt(SaveKeys::LEVEL, level - 1);
    game.LoadFirstScene();
    constexpr float kFrame = 1.0f / 60.0f;
    for (int i = 0; i < 600 && !game.ReachedMainMenu(); ++i) game.Frame(kFrame);
    Bot bot;
    int64_t frame = 0;
    for (int i = 0; i < warmUpFrames; ++i, ++frame) {
        bot.Feed(frame);
        game.Frame(kFrame);
    }
    const auto* runner = World::Get().FindObjectOfType<StringCharacter>();
    if (runner == nullptr || !runner->isPlaying) {
        const std::string why = std::string("the run did not start; main menu ") + (game.ReachedMainMenu() ? "reached" : "not reached") +
                                ", screen " + std::to_string(UIManager::agent ? static_cast<int>(UIManager::agent->currentScreen) : -1);
        state.SkipWithError(why.c_str());
        game.Shutdown();
        return;
    }
    const size_t objects = World::Get().objects().size();
    // The medians are over the frames of the run itself: once the run is over, the end screens' frames
    // cost little and would hide a heavy level behind its short run.
    Ref<StringCharacter> playing(World::Get().FindObjectOfType<StringCharacter>());
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(state.max_iterations));
    int64_t allFrames = 0;
    double botSeconds = 0.0;
    int64_t framesWithAllocations = 0;
    long long allocations = 0;
    using Clock = std::chrono::steady_clock;
    // SKEIN_BENCH_STACKS=1 prints where the measured frames allocated (stderr), with whether the run
    // was still going.
    const bool stacks = std::getenv("SKEIN_BENCH_STACKS") != nullptr;
    if (stacks) {
        AllocationCounter::StartRecording();
        BulletHeap::onHeapAllocation = [](size_t size) { AllocationCounter::RecordHere(size); };
    }
    for (auto _ : state) {
        const auto t0 = Clock::now();
        bot.Feed(frame++);
        const long long before = Allocations();
        const auto t1 = Clock::now();
        MeasuredFrame(game, kFrame);
        const auto t2 = Clock::now();
        const long long made = Allocations() - before;
        allocations += made;
        if (made > 0) ++framesWithAllocations;
        const double seconds = std::chrono::duration<double>(t2 - t1).count();
        botSeconds += std::chrono::duration<double>(t1 - t0).count();
        ++allFrames;
        if (playing && playing->isPlaying) samples.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    if (stacks) {
        AllocationCounter::StopRecording();
        BulletHeap::onHeapAllocation = nullptr;
        const auto* after = World::Get().FindObjectOfType<StringCharacter>();
        std::fprintf(stderr, "level %d, runner %s:\n%s", level, after != nullptr && after->isPlaying ? "playing" : "not playing",
                     AllocationCounter::Recorded().c_str());
    }
    const auto frames = static_cast<double>(allFrames);
    std::sort(samples.begin(), samples.end());
    auto percentile = [&samples](double p) {
        return samples.empty() ? 0.0 : samples[static_cast<size_t>(p * static_cast<double>(samples.size() - 1))] * 1e6;
    };
    state.counters["median_us"] = percentile(0.5);
    state.counters["p95_us"] = percentile(0.95);
    state.counters["bot_us"] = frames > 0 ? botSeconds / frames * 1e6 : 0.0;
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0.0;
    state.counters["frames_allocating"] = static_cast<double>(framesWithAllocations);
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["run_frames"] = static_cast<double>(samples.size());
    state.counters["level"] = level;
    game.Shutdown();
}

// Five seconds of warm-up.
void BM_LevelFrame(benchmark::State& state) { PlayLevel(state, LongestLevel(), 300); }

// Two seconds of warm-up, then the next 30 s: every swing and launch of the level but the run's end.
void BM_SwingLevelFrame(benchmark::State& state) {
    const int level = BusiestSwingLevel();
    state.counters["swings_and_pads"] = Occurrences(level, "\"SwingGap\"") + Occurrences(level, "\"JumpPad\"");
    PlayLevel(state, level, 120);
}

// Every level, one row each: two seconds of warm-up, then 45 s, the run with its final roll and what
// follows it, so a regression in any level (and in any part of a run) shows in its median or p95.
void BM_EachLevel(benchmark::State& state) { PlayLevel(state, static_cast<int>(state.range(0)), 120); }

// The busiest level: the one whose frames of play cost the most instructions under callgrind (three
// brick walls that burst, a motorcycle stretch, the final roll; level 33). BM_EachLevel's table says
// whether another level's median has overtaken it. Five seconds of warm-up.
void BM_BusiestLevelFrame(benchmark::State& state) { PlayLevel(state, 33, 300); }

// 900 frames after five seconds of warm-up: 15 s of the run, well before its 28 s end.
BENCHMARK(BM_LevelFrame)->Iterations(900)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusiestLevelFrame)->Iterations(900)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwingLevelFrame)->Iterations(1800)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EachLevel)->DenseRange(1, LongestLevel())->Iterations(2700)->UseManualTime()->Unit(benchmark::kMicrosecond);


// One headless frame of a race: the runner and the opponent on the level-10 race, both steering, both
// progress bars, the opponent's decisions and dodge probes included. "opponent_playing" is 1 when the
// opponent was still racing at the end of the measured frames.
void BM_RaceLevelFrame(benchmark::State& state) {
    Options o;
    o.headless = true;
    o.dataDir = (fs::temp_directory_path() / "skein-race-bench").string();
    o.assetsDir = (fs::path(SKEIN_SOURCE_DIR) / "assets").string();
    fs::remove_all(o.dataDir);
    Input::Reset();  // a finger the last run left down would swallow the bot's tap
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
    const auto* opponent = World::Get().FindObjectOfType<StringCharacterAI>();
    if (opponent == nullptr || !opponent->isPlaying) {
        state.SkipWithError("the race did not start");
        game.Shutdown();
        return;
    }
    const long long before = AllocationCounter::Count();
    int64_t frames = 0;
    for (auto _ : state) {
        bot.Feed(frame++);
        MeasuredFrame(game, kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(frames);
    state.counters["opponent_playing"] = opponent->isPlaying ? 1.0 : 0.0;
    state.counters["objects"] = static_cast<double>(World::Get().objects().size());
    game.Shutdown();
}
// 720 frames after five seconds: 12 s of the 19 s race, both runners still on the road.
BENCHMARK(BM_RaceLevelFrame)->Iterations(720)->Unit(benchmark::kMicrosecond);

// A frame of A/B group B's last bonus level, ridden on the motorcycle from the start (the wheelie comes
// 5 s in): the mean, and the busiest frame and the 99th percentile as counters (microseconds), since a
// ride must hold its frame every time, not on average. The counters are the frame thread's CPU time:
// on a shared machine the wall clock of a single frame also holds whatever else ran meanwhile
// (busiest_wall_us shows it). Frames off the bike are not counted.
void BM_BikeLevelFrame(benchmark::State& state) {
    Options o;
    o.headless = true;
    o.dataDir = (fs::temp_directory_path() / "skein-bike-bench").string();
    o.assetsDir = (fs::path(SKEIN_SOURCE_DIR) / "assets").string();
    const bool onFoot = state.range(0) == 0;  // the same level in group A, for comparison
    o.group = std::string(onFoot ? "A" : "B");
    fs::remove_all(o.dataDir);
    Game game(o);
    if (!game.Boot()) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    int level = 5;
    while (level + 10 <= LongestLevel()) level += 10;  // 25 of 30: bonus levels are 5, 15, 25 …
    PlayerPrefs::SetInt(SaveKeys::LEVEL, level - 1);
    game.LoadFirstScene();
    constexpr float kFrame = 1.0f / 60.0f;
    for (int i = 0; i < 600 && !game.ReachedMainMenu(); ++i) game.Frame(kFrame);
    Bot bot;
    int64_t frame = 0;
    // Warm up: the start and two seconds of riding.
    for (int i = 0; i < 150; ++i, ++frame) {
        bot.Feed(frame);
        game.Frame(kFrame);
    }
    const auto* runner = World::Get().FindObjectOfType<StringCharacter>();
    if (runner == nullptr || (!onFoot && !runner->isOnBike)) {
        state.SkipWithError("the runner is not on the motorcycle");
        return;
    }
    std::vector<double> times;  // thread CPU µs of each frame on the bike
    times.reserve(static_cast<size_t>(state.max_iterations));
    double busiestWall = 0.0;
    const auto cpuNow = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
    };
    const long long before = AllocationCounter::Count();
    for (auto _ : state) {
        const double c0 = cpuNow();
        const auto w0 = std::chrono::steady_clock::now();
        bot.Feed(frame++);  // the autopilot's look-ahead is counted: a player's finger costs nothing, but it is small
        MeasuredLoopFrame(kFrame);
        const double wall = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - w0).count();
        const double cpu = cpuNow() - c0;
        // The once-a-second commit of saved progress is the store's cost (bench_store), timed apart.
        AutoSave::EndOfFrame(Time::unscaledTimeAsDouble());
        if (runner->isOnBike || onFoot) {
            times.push_back(cpu);
            busiestWall = std::max(busiestWall, wall);
        }
    }
    const long long allocs = AllocationCounter::Count() - before;
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        state.counters["busiest_us"] = times.back();
        state.counters["p99_us"] = times[static_cast<size_t>(0.99 * static_cast<double>(times.size() - 1))];
        state.counters["busiest_wall_us"] = busiestWall;
    }
    state.counters["bike_frames"] = static_cast<double>(times.size());
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["level"] = level;
    game.Shutdown();
}
// 600 frames from 2.5 s to 12.5 s of the ride, before the bonus level's race finish at about 15 s.
BENCHMARK(BM_BikeLevelFrame)->Arg(1)->Arg(0)->Iterations(600)->Unit(benchmark::kMicrosecond);
}  // namespace
