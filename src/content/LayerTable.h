#pragma once
#include "platform/physics/LayerMask.h"
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The game's physics layers and which of them never touch, from assets/config/layers.json:
//   {"layers": {"Ground": 8, …},
//    "collisions": {"Body Sensor": {"ignores": ["Ground", …]}, "Thrown": {"touchesOnly": ["Ground", "Ramp"]}}}
// Reading throws ConfigError naming the file and the entry at fault.
struct LayerTable {
    std::array<std::string, LayerMask::kLayerCount> names;
    std::vector<std::pair<int, int>> ignoredPairs;  // layer pairs whose colliders never touch

    static LayerTable FromJsonText(const std::string& text, const std::string& sourceName = "layers.json");
    // Reads configFolder/layers.json and applies it: the engine has one layer table per process, and
    // levels are built and checked against it.
    static LayerTable LoadFromFolder(const std::filesystem::path& configFolder);

    // Replaces LayerMask's names and sets the collision matrix: every pair touches except ignoredPairs.
    void Apply() const;
};
