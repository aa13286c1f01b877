#pragma once
#include "LevelConfig.h"
#include "ContentProblem.h"
#include "platform/scene/Template.h"
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Every level file of a folder (assets/levels/NNN.json, NNN the zero-based template number, numbered
// without gaps from 000) as level templates, and the level checker over them.
// Levels are built and checked against the engine's layer table: apply the game's (LayerTable) first.
class LevelCatalog {
public:
    struct Loaded {
        // Entry i is template i; an empty Template for a file that is missing or has problems, so a
        // level number never lands on another level. Instantiate of an empty template builds nothing.
        std::vector<Template> templates;
        ContentProblems problems;
        int playable() const;  // templates that are not empty
    };

    static Loaded LoadAll(const std::filesystem::path& levelsFolder, const LevelConfig& config);

    // What `skein --check-levels` prints: one line per problem, in file order; empty when every level is
    // fine. Beyond LoadAll's checks it builds each sound level out of play and checks the built objects
    // against the contact vocabulary. `levelCount` receives the number of level files found.
    static std::vector<std::string> CheckAll(const std::filesystem::path& levelsFolder, const LevelConfig& config,
                                             int* levelCount = nullptr);

private:
    static Loaded Load(const std::filesystem::path& levelsFolder, const LevelConfig& config, bool checkBuilt,
                       int* levelCount);
};
