#pragma once
#include "ContentProblem.h"
#include "platform/math/Color.h"
#include <filesystem>
#include <string>

// The scene values of the motorcycle made of string, read from assets/config/motorcycle.json where each
// value has its reason beside it. The defaults here are the file's values, so MotorcycleTuning{} is a
// complete bike. Thicknesses are the yarn's in runner units before the rider's growth.
struct MotorcycleTuning {
    float updateRate = 0.05f;       // s of unscaled time between two refreshes of the drawn string
    float frameThickness = 0.06f;   // the frame's yarn
    float tyreThickness = 0.09f;    // the tyres' yarn
    float windingsPerUnit = 9.0f;   // turns of yarn per unit of a bar or a tyre
    Color frameColor = Color::FromBytes(226, 58, 52);
    Color frameTipColor = Color::FromBytes(255, 170, 64);  // the frame's colour runs to this at the ends
    Color tyreColor = Color::FromBytes(52, 50, 58);

    // Throws ConfigError naming the file and the field at fault.
    static MotorcycleTuning FromJsonText(const std::string& text, const std::string& sourceName = "motorcycle.json");
    static MotorcycleTuning LoadFromFolder(const std::filesystem::path& configFolder);
};
