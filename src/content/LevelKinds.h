#pragma once
#include "KindSettings.h"
#include "LevelData.h"
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class GameObject;
class LevelBuildContext;
class SplineComputer;
struct LevelConfig;

// What a kind's own check sees: the object's level path, already built, and the level tuning.
struct KindCheckContext {
    const SplineComputer& path;
    float pathLength;  // world units
    const LevelConfig& config;
    const LevelData* level = nullptr;  // the whole file, for kinds that name other objects

    // World units along the path between two percents.
    float Units(double fromPercent, double toPercent) const;
    // Percents per world unit along this path.
    double PercentPerUnit() const { return pathLength > 0.0f ? 1.0 / pathLength : 0.0; }
};

// Where a kind's own check reports: the field (or "") and what is wrong, in the level checker's words.
using KindReport = std::function<void(const std::string& field, const std::string& message)>;

// One kind of placed object: how a level file places it, the settings it takes, checks that need more
// than one setting or the path, and the builder that makes its scene objects.
struct LevelKind {
    enum class Placement {
        Point,      // "percent" (with "lateral", "height") or "position"; "rotation" turns it
        Span,       // "from" and "to" percents along the path, shifted by "lateral" and "height"
        PathStart,  // always at percent 0, where the runner leaves the path; takes no placement
    };

    std::string name;
    Placement placement = Placement::Point;
    std::string summary;  // one line for level authors
    std::vector<SettingSpec> settings;
    // What the object means to the path's cover: every stretch of path must be ground or a gap.
    enum class Cover { None, Ground, Gap };
    Cover cover = Cover::None;
    // The stretch a point object covers, as (low, high) percents; span objects cover from–to without it.
    std::function<std::pair<double, double>(const PlacedObject&, const KindCheckContext&)> extent;
    // Optional; runs once the object's own fields are valid and the path could be built.
    std::function<void(const PlacedObject&, const KindCheckContext&, const KindReport&)> check;
    // Makes the object's scene objects: exactly one new child of the level root (LevelBuildContext::
    // CreatePlaced), with whatever it needs below it. Returns that child.
    std::function<GameObject*(const PlacedObject&, LevelBuildContext&)> build;

    const SettingSpec* FindSetting(std::string_view setting) const;
};

// The kinds a level file may use, by name. The game's kinds are registered on the first call to Game();
// a subsystem that brings a new kind adds one line to LevelKinds.cpp's list, calling its own
// registration (a registration object in a static library would never be linked in).
class LevelKinds {
public:
    static LevelKinds& Game();

    // Adds a kind, or replaces the kind of the same name.
    void Add(LevelKind kind);
    const LevelKind* Find(std::string_view name) const;
    // Every kind name, sorted, for messages and documentation.
    std::vector<std::string> Names() const;
    const std::vector<LevelKind>& all() const { return _kinds; }

private:
    std::vector<LevelKind> _kinds;
};
