#pragma once
#include "LevelConfig.h"
#include "LevelData.h"
#include "LevelKinds.h"
#include "ContentProblem.h"
#include <optional>
#include <string>

class SplineComputer;

// Checks a level file and reads it into LevelData. Every problem is reported, not only the first: the
// file's own fields, its path, each object's kind, placement and settings against the kind's schema,
// and then, on the built path, what only the path can tell — where the road runs out without a gap,
// roads over gaps, gaps too long to cross, the heading at the finish, and each kind's own checks.
//
// The level file, NNN.json (NNN the zero-based template number):
//   { "name": "…", "startColor": "Blue", "isBonusLevel": false,
//     "path": { "type": "CatmullRom", "sampleRate": 10,
//               "points": [ { "position": [x, y, z], "normal": [0, 1, 0], "size": 1, "color": [r, g, b] }, … ] },
//     "objects": [ { "kind": "YarnLine", "percent": 0.9, "lateral": -1.5, "settings": { "count": 6 } },
//                  { "kind": "Road", "from": 0.0, "to": 1.0 }, … ] }
// Runners travel each path from its end (percent 1) toward its start (percent 0): a level begins near
// percent 1 and its finish section stands at percent 0, where the path must head along +z. Fields whose
// names start with '_' are notes and are skipped everywhere.
class LevelValidator {
public:
    LevelValidator(const LevelKinds& kinds, const LevelConfig& config) : _kinds(kinds), _config(config) {}

    // The level, when nothing is wrong with it; otherwise nothing, and `problems` says why.
    std::optional<LevelData> Check(const std::string& text, const std::string& file, ContentProblems& problems) const;

    // The kind every level must hold exactly once.
    static constexpr const char* kFinishKind = "FinishSection";

    // The limits of a level file, a few times beyond the largest level played today (420 units of path,
    // 80 points, 34 objects): a designer never meets them, and a file past them is a slip that would
    // otherwise take seconds and gigabytes to check, or break the physics far from the origin.
    static constexpr float kMaxPathLength = 3000.0f;   // world units along the path
    static constexpr int kMaxPathPoints = 500;
    static constexpr int kMaxObjects = 500;
    static constexpr double kMaxCoordinate = 10000.0;  // |x|, |y|, |z| of points, tangents and positions
    static constexpr double kMaxOffset = 100.0;        // |lateral|, |height| of a placed object

private:
    void CheckOnPath(const LevelData& level, const std::vector<bool>& objectOk, ContentProblems& problems) const;

    const LevelKinds& _kinds;
    const LevelConfig& _config;
};
