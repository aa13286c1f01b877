#pragma once
#include "CookedRunner.h"
#include <filesystem>
#include <string>

struct CookerSettings;

// Cooks the runner's yarn headless: builds a cooking scene (the string gun, the turntable, the body-part
// mesh of every limb, and each limb's reference pose in the figure at rest), steps physics until the
// character cooker has wound every part, lets the string optimizer halve the paths when the settings
// ask for it, and reads each part's points back in its limb's joint space.
//
// The cook owns the engine while it runs: it starts from an empty world and leaves an empty world, and
// gives back the main loop's physics, the query sync and the time scale as it found them. The same
// settings always give the same points.
class RunnerCook {
public:
    static CookedRunner Cook(const CookerSettings& settings);
    // Cooks with the settings of `configFolder` (cooker.json) and writes the file. False with `message`
    // saying what went wrong; true with a one-line summary.
    static bool CookToFile(const std::filesystem::path& configFolder, const std::filesystem::path& out,
                           std::string& message);
};
