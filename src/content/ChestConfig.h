#pragma once
#include "meta/ChestRewards.h"
#include <filesystem>
#include <string>

// Reads the chest room's rewards from assets/config/chest.json.
struct ChestConfig {
    // Throws ConfigError (ContentProblem.h) naming the file and the field at fault.
    static ChestRewards FromJsonText(const std::string& text, const std::string& sourceName = "chest.json");
    static ChestRewards LoadFromFolder(const std::filesystem::path& configFolder);
};
