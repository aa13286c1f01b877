#pragma once
#include "ContentProblem.h"
#include <filesystem>
#include <string>
#include <vector>

// What the customization catalogue fixes today, from assets/config/catalogue.json: the order in which
// hat pickups offer hats.
struct CatalogueConfig {
    // Hat ids, each at least 6 (the first hat a pickup shows) and listed once; CustomizationManager's
    // hatsUnlockOrder.
    std::vector<int> hatsUnlockOrder;

    // Throws ConfigError naming the file and the field at fault.
    static CatalogueConfig FromJsonText(const std::string& text, const std::string& sourceName = "catalogue.json");
    static CatalogueConfig LoadFromFolder(const std::filesystem::path& configFolder);
};
