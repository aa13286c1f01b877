#pragma once
#include <cstdint>
#include <random>

// The frame times a headless run is driven with. Steady: 1/60 s every frame. Jittered: seeded frame
// times from 1/120 s to 1/3 s (the longest frame the clocks accept), spread evenly on a log scale, so
// half the frames are shorter and half longer than 1/20 s: a phone that stutters under load, with
// frames of every length between a fast display's and a stall's. The same seed gives the same times.
class FrameClock {
public:
    static constexpr float kSteady = 1.0f / 60.0f;
    static constexpr float kShortest = 1.0f / 120.0f;
    static constexpr float kLongest = 1.0f / 3.0f;

    FrameClock() = default;
    static FrameClock Jittered(uint64_t seed);

    // The length of the next frame, in seconds of real time.
    float Next();
    bool jittered() const { return _jittered; }

private:
    bool _jittered = false;
    std::mt19937_64 _random;  // its own generator: the game's random numbers stay the game's
};
