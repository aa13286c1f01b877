#pragma once
#include <cstdint>
#include <optional>
#include <string>

// What the command line asked for.
struct Options {
    bool headless = false;
    std::optional<double> seconds;  // stop after this much game time (real time headless)
    std::optional<int64_t> frames;  // stop after this many frames
    std::string dataDir;            // saved progress and the event log
    std::string assetsDir;          // the content: config/, levels/ and ui/
    std::string configDir;          // the config folder, when not assetsDir/config
    uint64_t seed = 1;
    std::optional<uint64_t> frameTimeJitter;  // headless: seed of jittered frame times (FrameClock) instead of 1/60 s
    std::string group;              // "A" or "B": play that A/B group's main scene (empty: the config's choice)
    std::string screenshotPath;   // window: write a PNG of the frame at screenshotAt seconds, then quit
    double screenshotAt = 0.0;
    int benchFrames = 0;          // window: draw this many frames as fast as possible, print the times
    int width = 540, height = 960;
};
