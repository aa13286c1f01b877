#pragma once
#include "KindSettings.h"
#include "flow/Colors.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplinePoint.h"
#include <optional>
#include <string>
#include <vector>

// One placed object of a level file, checked. A point object stands at `percent` along the path
// (shifted `lateral` units to the runner's right and `height` units up the path's normal, facing the
// way the runner travels, then turned by `rotation`), or at an absolute `position` in the level's space
// (turned by `rotation` alone). A span object runs along the path from percent `from` to percent `to`.
struct PlacedObject {
    int index = -1;        // position in the file's "objects" list; also the child index under the root
    std::string kind;
    std::string name;      // the built object's name; the kind's name when the file gives none
    std::optional<double> percent;
    std::optional<Vector3> position;
    double from = 0.0, to = 0.0;  // span objects only, from < to
    float lateral = 0.0f;  // world units to the runner's right
    float height = 0.0f;   // world units along the path's normal
    Vector3 rotation;      // Euler degrees
    KindSettings settings;
};

// The root's spline path as the file gives it, in the level's own space.
struct LevelPath {
    SplineComputer::Type type = SplineComputer::Type::CatmullRom;
    int sampleRate = 10;
    std::vector<SplinePoint> points;
};

// A whole level file, checked: what a template builds.
struct LevelData {
    std::string file;  // "levels/012.json", for messages
    std::string name;
    Colors startColor = Colors::Blue;
    bool isBonusLevel = false;
    LevelPath path;
    std::vector<PlacedObject> objects;
};
