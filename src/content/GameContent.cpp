/*
 * Reads the assets and config folders into one GameContent, or reports why it cannot. LoadConfig
 * fills the settings first and throws at the first fault; after the last file is read it checks
 * values that depend on two files at once. Load catches that fault and stops there, because the
 * levels are read against c.levelConfig. With the settings in hand it goes on through the runner's
 * yarn, the layouts and both level folders, collecting their problems in one list, and hands back
 * the content only if none were added.
 */
#include "GameContent.h"
#include "ChestConfig.h"
#include "ContentFile.h"
#include "GameScenes.h"
#include "LevelCatalog.h"
#include <nlohmann/json.hpp>

ContentFolders ContentFolders::At(const std::filesystem::path& assets, const std::filesystem::path& config) {
    return {assets, config.empty() ? assets / "config" : config};
}

GameContent GameContent::LoadConfig(const ContentFolders& folders) {
    GameContent c;
    c.folders = folders;
    const auto& dir = folders.config;
    c.startup = StartupConfig::LoadFromFolder(dir);
    {
        // The services' own reader names its fields; the file's JSON is checked here first, so a number
        // no double holds is reported like in every other file.
        const auto file = dir / "services.json";
        const std::string text = ContentFile::ReadText(file);
        ContentFile::Parse(text, ContentFile::Label(file));
        try {
            c.services = ServicesConfig::FromJsonText(text, ContentFile::Label(file));
        } catch (const ServicesConfigError& e) {
            // Rethrown as a ConfigError with the file's label, the type Load catches and turns
            // into an entry of its problem list.
            throw ConfigError({ContentFile::Label(file), "", "", e.what()});
        }
    }
    c.layers = LayerTable::LoadFromFolder(dir);
    c.runner = RunnerTuning::LoadFromFolder(dir);
    c.opponent = OpponentTuning::LoadFromFolder(dir);
    c.camera = CameraTuning::LoadFromFolder(dir);
    c.motorcycle = MotorcycleTuning::LoadFromFolder(dir);
    c.themes = ThemeConfig::LoadFromFolder(dir);
    c.scenery = SceneryConfig::LoadFromFolder(dir);
    c.levelConfig = LevelConfig::LoadFromFolder(dir);
    c.catalogue = CatalogueConfig::LoadFromFolder(dir);
    c.chest = ChestConfig::LoadFromFolder(dir);
    c.effects = EffectsConfig::LoadFromFolder(dir);
    // The chest room's best reward is a skin of the shop: every candidate must be one.
    for (size_t i = 0; i < c.chest.bestRewardSkins.size(); ++i) {
        const int id = c.chest.bestRewardSkins[i];
        // Skin 0 is refused, and so is any id from the count up: with 12 skins in the catalogue, 1
        // to 11 pass and 12 does not.
        if (id < 1 || id >= c.catalogue.Count(LocalProductType::Skin)) {
            throw ConfigError({ContentFile::Label(dir / "chest.json"), "", "bestRewardSkins",
                               "'bestRewardSkins[" + std::to_string(i) + "]' is skin " + std::to_string(id) +
                                   ", but the catalogue's skins are 1 to " +
                                   std::to_string(c.catalogue.Count(LocalProductType::Skin) - 1) + " (catalogue.json)"});
        }
    }
    // Entry k of a hat pickup's models shows hat k + 6: every hat offered needs its model.
    for (size_t i = 0; i < c.catalogue.hatsUnlockOrder.size(); ++i) {
        const int id = c.catalogue.hatsUnlockOrder[i];
        // With a hatModelCount of 4 the models cover hats 6 to 9: hat 9 gives 3 and passes, hat 10
        // gives 4 and is refused.
        if (id - 6 >= c.levelConfig.hatModelCount) {
            throw ConfigError({ContentFile::Label(dir / "catalogue.json"), "", "hatsUnlockOrder",
                               "'hatsUnlockOrder[" + std::to_string(i) + "]' is hat " + std::to_string(id) +
                                   ", but hat pickups carry models for hats 6 to " +
                                   std::to_string(5 + c.levelConfig.hatModelCount) + " (levels.json hatModelCount)"});
        }
    }
    return c;
}

std::optional<GameContent> GameContent::Load(const ContentFolders& folders, ContentProblems& problems) {
    GameContent c;
    try {
        c = LoadConfig(folders);
    } catch (const ConfigError& e) {
        problems.push_back(e.problem());
        return std::nullopt;
    }
    // The caller's list may already hold problems, so success is judged by whether it grew from
    // here on, not by whether it is empty.
    const size_t before = problems.size();

    try {
        // No value back leaves the default yarn in place and is no problem. A fault is noted
        // without returning, so the layouts and levels are still read and reported in the same
        // start.
        if (std::optional<CookedRunner> yarn = CookedRunner::LoadFile(folders.runnerYarn())) c.runnerYarn = std::move(*yarn);
    } catch (const ConfigError& e) {
        problems.push_back(e.problem());
    }

    // Every screen the scenes build has its layout; a missing one would leave the screen bare.
    c.uiLayouts = UiLayout::LoadFolder(folders.ui(), problems);
    for (const std::string& name : GameScenes::LayoutNames()) {
        const auto file = folders.ui() / (name + ".json");
        std::error_code ec;
        // Only a file that is absent is reported as missing; one that exists but did not make it
        // into uiLayouts is not called missing here.
        if (c.uiLayouts.find(name) == c.uiLayouts.end() && !std::filesystem::exists(file, ec)) {
            problems.push_back({ContentFile::Label(file), "", "", "is missing: the game's screens need every layout (" + file.string() + ")"});
        }
    }

    LevelCatalog::Loaded levels = LevelCatalog::LoadAll(folders.levels(), c.levelConfig);
    problems.insert(problems.end(), levels.problems.begin(), levels.problems.end());
    c.levels = std::move(levels.templates);
    LevelCatalog::Loaded stages = LevelCatalog::LoadAll(folders.raceLevels(), c.levelConfig);
    problems.insert(problems.end(), stages.problems.begin(), stages.problems.end());
    c.raceLevels = std::move(stages.templates);
    if (problems.size() != before) return std::nullopt;
    return c;
}
