// Saved progress costs. Budget: one Save() of 50 changed keys on a real file with full durability
// (WAL, synchronous=FULL) at most 20 ms, worst case included, because the game saves at the end of a
// run while the results screen animates.
//
// The file goes to $SKEIN_BENCH_DIR, else the system temp folder. On tmpfs fsync is free and the figures
// flatter the device; the benchmark says so in its label.
#include <benchmark/benchmark.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "platform/store/SqliteStore.h"

namespace {

constexpr long kTmpfsMagic = 0x01021994;
constexpr int kStoredKeys = 500;  // about what a long-played profile holds
constexpr double kBudgetMs = 20.0;

class BenchFolder {
public:
    BenchFolder() {
        const char* chosen = std::getenv("SKEIN_BENCH_DIR");
        const std::filesystem::path base = chosen ? chosen : std::filesystem::temp_directory_path().string();
        path = base / ("skein-store-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        struct statfs info{};
        onTmpfs = statfs(path.c_str(), &info) == 0 && static_cast<long>(info.f_type) == kTmpfsMagic;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string Label() const { return onTmpfs ? "tmpfs: fsync is free, figures are optimistic" : path.string(); }

    std::filesystem::path path;
    bool onTmpfs = false;
};

std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("Progress.Level" + std::to_string(i) + ".BestScore");
    return keys;
}

// Each iteration changes 50 keys (half ints, half 32-character strings) and saves; only Save() is timed.
void BM_Save50ChangedKeys(benchmark::State& state) {
    BenchFolder folder;
    SqliteStore store;
    if (!store.Open(folder.path / "prefs.db")) {
        state.SkipWithError(store.lastError().c_str());
        return;
    }
    const std::vector<std::string> keys = Keys(kStoredKeys);
    for (const std::string& key : keys) store.SetInt(key, 0);
    store.Save();

    constexpr int changed = 50;
    double worstMs = 0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < changed; ++i) {
            const std::string& key = keys[static_cast<std::size_t>((round * changed + i) % kStoredKeys)];
            if (i % 2 == 0) {
                store.SetInt(key, round);
            } else {
                store.SetString(key, "skin-" + std::to_string(round) + std::string(26, 'x'));
            }
        }
        const auto start = std::chrono::steady_clock::now();
        const bool saved = store.Save();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!saved) {
            state.SkipWithError(store.lastError().c_str());
            break;
        }
        state.SetIterationTime(seconds);
        worstMs = std::max(worstMs, seconds * 1000.0);
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["budget_ms"] = kBudgetMs;
    state.counters["within_budget"] = worstMs <= kBudgetMs ? 1 : 0;
    state.SetLabel(folder.Label());
}
BENCHMARK(BM_Save50ChangedKeys)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);

// The per-frame read: an existing key held in a std::string. Allocates nothing.
void BM_GetIntOfExistingKey(benchmark::State& state) {
    BenchFolder folder;
    SqliteStore store;
    if (!store.Open(folder.path / "prefs.db")) {
        state.SkipWithError(store.lastError().c_str());
        return;
    }
    const std::vector<std::string> keys = Keys(kStoredKeys);
    for (const std::string& key : keys) store.SetInt(key, 1);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(keys[i]));
        i = (i + 1) % keys.size();
    }
}
BENCHMARK(BM_GetIntOfExistingKey);

// Start-up: open, integrity check and load of a 500-key profile.
void BM_OpenProfile(benchmark::State& state) {
    BenchFolder folder;
    const auto file = folder.path / "prefs.db";
    {
        SqliteStore store;
        if (!store.Open(file)) {
            state.SkipWithError(store.lastError().c_str());
            return;
        }
        for (const std::string& key : Keys(kStoredKeys)) store.SetString(key, std::string(32, 'v'));
    }
    for (auto _ : state) {
        SqliteStore store;
        benchmark::DoNotOptimize(store.Open(file));
    }
    state.SetLabel(folder.Label());
}
BENCHMARK(BM_OpenProfile)->Unit(benchmark::kMillisecond);

}  // namespace
