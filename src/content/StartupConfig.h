#pragma once
#include "ContentProblem.h"
#include <filesystem>
#include <string>

// Scene values of the start-up path, read from assets/config/startup.json.
struct StartupConfig {
    bool isAbTest = true;        // first scene: read the variant number from "NewAdditions"
    int defaultValue = 1;        // its default
    int loadingSceneId = 3;      // build index the first scene loads when the publisher SDK is ready
    bool combineAllVariants = false;
    bool analyticsAbTest = true;  // the loading scene lets the A/B group choose the game scene
    int analyticsDefaultSceneId = 1;
    std::string testProjectId = "skein-test";
    std::string group;  // "A" or "B" plays that A/B group's main scene; empty lets the A/B test decide

    // Throws ConfigError naming the file and the field at fault.
    static StartupConfig FromJsonText(const std::string& text, const std::string& sourceName = "startup.json");
    static StartupConfig LoadFromFolder(const std::filesystem::path& folder);
};
