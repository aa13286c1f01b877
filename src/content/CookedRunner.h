#pragma once
#include "platform/math/Vector3.h"
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CookerSettings;

// The runner's yarn as the cooker wound it round the body-part meshes (skein --cook-runner), kept in
// assets/runner/cooked.json: for each limb its control points, in the limb's joint space and runner
// units, path start first. The runner template winds its parts with these points; without the file it
// computes its helix itself.
//
// The text is written with fixed formatting (four decimals, one point a line, limbs in part order), so
// cooking again with the same settings gives the same bytes.
struct CookedRunner {
    struct Point {
        Vector3 position;
        Vector3 normal;  // unit, out of the limb's surface
    };
    struct Part {
        std::string limb;  // a RunnerFigure limb name
        std::vector<Point> points;
    };

    std::vector<Part> parts;  // every limb once, in part order
    std::string source;       // the file it was read from; empty when there is none

    bool empty() const { return parts.empty(); }
    // The points of that limb, or null when it has none.
    const std::vector<Point>* Find(std::string_view limb) const;

    // The file's text, with the settings it was cooked with in its header.
    std::string ToText(const CookerSettings& settings) const;
    // Throws ConfigError (StartupConfig.h) naming the file, the limb and the point at fault.
    static CookedRunner FromJsonText(const std::string& text, const std::string& sourceName = "cooked.json");
    // Nothing when the file does not exist; throws ConfigError when it exists but is not a whole yarn.
    static std::optional<CookedRunner> LoadFile(const std::filesystem::path& file);
    // assets/runner/cooked.json beside the configuration folder (assets/config).
    static std::filesystem::path DefaultFile(const std::filesystem::path& configFolder);

    // The yarn the game scene builds its runner with: none (the computed helix) until the game installs
    // the file's at boot. Kept across scene loads.
    static const CookedRunner& Installed();
    static void Install(CookedRunner cooked);
};
