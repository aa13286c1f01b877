#pragma once
#include "ContentProblem.h"
#include "platform/math/Color.h"
#include <filesystem>
#include <string>
#include <vector>

// The scene values of the race opponent that are its own, read from assets/config/opponent.json where
// each value has its reason beside it; the body's values (growth, parts, listeners) are the player's
// runner's (runner.json). The defaults here are the file's, so OpponentTuning{} is a complete opponent.
struct OpponentTuning {
    float changePositionRate = 0.15f;  // s between two steering decisions
    std::vector<Color> aiColors = DefaultColors();  // the opponent wears one of these, picked per race

    // Throws ConfigError naming the file and the field at fault.
    static OpponentTuning FromJsonText(const std::string& text, const std::string& sourceName = "opponent.json");
    static OpponentTuning LoadFromFolder(const std::filesystem::path& configFolder);
    static std::vector<Color> DefaultColors();
};
