#pragma once
#include <cstdint>
#include <random>

// The game's random numbers, from one seedable generator so a run with the same seed repeats.
// Range(float) includes both ends; Range(int) includes min and excludes max (a max not above min gives min).
class Random {
public:
    static constexpr uint64_t kStartSeed = 20261223u;  // the state before the first InitState

    static void InitState(uint64_t seed) { Engine().seed(seed); }
    static float value() { return Range(0.0f, 1.0f); }
    static float Range(float min, float max) {
        if (max < min) std::swap(min, max);
        const uint64_t r = Engine()() >> 40;  // 24 bits
        return min + (max - min) * (static_cast<float>(r) / static_cast<float>((1u << 24) - 1));
    }
    static int Range(int min, int max) {
        if (max <= min) return min;
        std::uniform_int_distribution<int> d(min, max - 1);
        return d(Engine());
    }
    static std::mt19937_64& Engine() {
        static std::mt19937_64 engine(kStartSeed);
        return engine;
    }
};
