#pragma once
#include "CatalogueConfig.h"
#include "StartupConfig.h"
#include "UiLayout.h"
#include "flow/ThemeManager.h"
#include "platform/scene/Template.h"
#include <array>
#include <vector>
#include <map>
#include <string>

// The game's scenes by build index: 0 the first scene, 1 and 2 the main game scene of A/B groups A and
// B (2 carries the motorcycle), 3 the loading scene.
class UIManager;

class GameScenes {
public:
    static constexpr int kFirst = 0;
    static constexpr int kMainA = 1;
    static constexpr int kMainB = 2;
    static constexpr int kLoading = 3;

    static void Register(const StartupConfig& config);
    // The level templates the main game scene's level manager chooses from.
    static void SetLevels(std::vector<Template> ordinary, std::vector<Template> race);
    // The themes the main game scene's theme manager applies.
    // The three yarn colours the scene's colour manager holds (Blue, Red, Green).
    static void SetYarnColors(const std::array<Color, 3>& colors);
    static void SetThemes(std::vector<ThemeManager::Theme> ordinary, ThemeManager::Theme bonus, ThemeManager::Theme race);
    // The screen layouts of assets/ui by file name ("main_menu"), as UiLayout::LoadFolder gives them. A
    // main scene built without them has bare screens and a UI manager without labels.
    static void SetUiLayouts(std::map<std::string, UiLayout> layouts);
    // The customization catalogue the shop lists and the runner is dressed from (assets/config/catalogue.json).
    static void SetCatalogue(CatalogueConfig catalogue);

    static void BuildFirst(const StartupConfig& config);
    static void BuildLoading(const StartupConfig& config);
    static void BuildMain(bool groupB);

private:
    // The screens under the UI manager's object, each from its layout, and the manager's parts from them.
    static void BuildScreens(UIManager& ui, Transform& canvas);
};
