#pragma once
#include "CameraTuning.h"
#include "CatalogueConfig.h"
#include "EffectsConfig.h"
#include "ContentProblem.h"
#include "CookedRunner.h"
#include "LayerTable.h"
#include "LevelConfig.h"
#include "MotorcycleTuning.h"
#include "OpponentTuning.h"
#include "meta/ChestRewards.h"
#include "RunnerTuning.h"
#include "SceneryConfig.h"
#include "StartupConfig.h"
#include "ThemeConfig.h"
#include "UiLayout.h"
#include "platform/scene/Template.h"
#include "platform/sdk/ServicesConfig.h"
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The folders content is read from: one assets folder holding config/, levels/ and ui/, with the config
// folder replaceable on its own (`--config`), to try other tuning on the same levels.
struct ContentFolders {
    std::filesystem::path assets;  // …/assets
    std::filesystem::path config;  // assets/config unless given

    static ContentFolders At(const std::filesystem::path& assets, const std::filesystem::path& config = {});
    std::filesystem::path levels() const { return assets / "levels"; }
    std::filesystem::path raceLevels() const { return assets / "levels" / "race"; }  // the challenge's stages
    std::filesystem::path ui() const { return assets / "ui"; }
    std::filesystem::path runnerYarn() const { return CookedRunner::FileIn(assets); }
};

// Everything the game's scenes are built from, read once at start-up from the assets folder and handed
// to the scene builders (GameScenes::Register). Scenes read it and never change it; a default-made
// GameContent is the game's built-in defaults with no levels and no screen layouts, as tests use it.
struct GameContent {
    ContentFolders folders;
    StartupConfig startup;          // config/startup.json
    ServicesConfig services;        // config/services.json
    LayerTable layers;              // config/layers.json
    RunnerTuning runner;            // config/runner.json
    OpponentTuning opponent;        // config/opponent.json
    CameraTuning camera;            // config/camera.json
    MotorcycleTuning motorcycle;    // config/motorcycle.json
    ThemeConfig themes;             // config/themes.json
    SceneryConfig scenery;          // config/scenery.json: the world round the track, per theme
    LevelConfig levelConfig;        // config/levels.json
    CatalogueConfig catalogue;      // config/catalogue.json
    ChestRewards chest;             // config/chest.json
    CookedRunner runnerYarn;        // runner/cooked.json; empty without the file: the runner computes its helix
    EffectsConfig effects;          // config/effects.json
    std::map<std::string, UiLayout> uiLayouts;  // ui/*.json by file name ("main_menu")
    std::vector<Template> levels;               // levels/NNN.json, entry i = template i
    std::vector<Template> raceLevels;           // levels/race/NNN.json, entry i = challenge stage i

    // Every config file, the runner's cooked yarn, the screen layouts and the levels. Applies the layer table on the way, since
    // levels are built against it. Nothing (and `problems` says why) when any file cannot be used: the
    // first fault of the config files, or every problem of the layouts and levels. A level that fails
    // its checks is never played, so a catalogue with one refuses to start rather than leave a hole.
    static std::optional<GameContent> Load(const ContentFolders& folders, ContentProblems& problems);
    // The config files alone (throws ConfigError), with the layer table applied: what the level
    // checker needs.
    static GameContent LoadConfig(const ContentFolders& folders);
};
