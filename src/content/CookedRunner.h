#pragma once
#include "CookerSettings.h"
#include "platform/math/Vector3.h"
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The runner's yarn as the cooker wound it round the body-part meshes (skein --cook-runner), kept in
// assets/runner/cooked.json: for each limb its control points, in the limb's joint space and runner
// units, path start first. The runner template winds its parts with these points; with no file it
// computes its helix itself (an empty CookedRunner).
//
// The text is written with fixed formatting (four decimals, one point a line, limbs in part order), so
// cooking again with the same settings gives the same bytes. docs/runner-yarn.md describes the format.
struct CookedRunner {
    struct Point {
        Vector3 position;
        Vector3 normal;  // unit, out of the limb's surface
    };
    struct Part {
        std::string limb;  // a RunnerFigure limb name
        std::vector<Point> points;
    };

    CookerSettings cooker;    // the settings the yarn was wound with
    std::vector<Part> parts;  // every limb once, in part order
    std::string source;       // the file it was read from ("runner/cooked.json"); empty when there is none

    bool empty() const { return parts.empty(); }
    std::size_t pointCount() const;
    // The points of that limb, or null when it has none.
    const std::vector<Point>* Find(std::string_view limb) const;

    // The file's text, with `cooker` in its header.
    std::string ToText() const;
    // Throws ConfigError naming the file, the part and the point at fault.
    static CookedRunner FromJsonText(const std::string& text, const std::string& sourceName = "cooked.json");
    // Nothing when the file does not exist; throws ConfigError when it exists but is not a whole yarn.
    static std::optional<CookedRunner> LoadFile(const std::filesystem::path& file);
    // runner/cooked.json in the assets folder.
    static std::filesystem::path FileIn(const std::filesystem::path& assetsFolder);
};
