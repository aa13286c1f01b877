#pragma once
#include <filesystem>
#include <string>

class ConfigSection;

// How the runner's yarn is cooked (skein --cook-runner), read from assets/config/cooker.json where each
// value has its reason beside it. The string gun winds each body-part mesh while the turntable turns by
// rotationSpeed × 0.02 degrees and rises by heightSpeed × 0.02 units each physics step, so one turn of
// yarn climbs heightSpeed × 360 / rotationSpeed units. The defaults are the file's values.
struct CookerSettings {
    float rotationSpeed = 1125.0f;  // degrees per second: 22.5° a step, 16 rays a turn
    float heightSpeed = 0.2604f;    // units per second: a turn climbs 1/12 unit (twelve turns a unit)
    float pointDistance = 0.015f;   // units between two consecutive points at least
    bool halvePoints = true;        // the string optimizer halves each wound path once

    bool operator==(const CookerSettings&) const = default;

    // Throws ConfigError naming the file and the field at fault.
    static CookerSettings FromJsonText(const std::string& text, const std::string& sourceName = "cooker.json");
    static CookerSettings LoadFromFolder(const std::filesystem::path& configFolder);
    // The settings of one object (a config file's top level, or the "cooker" record of a cooked file).
    static CookerSettings Read(const ConfigSection& section);
};
