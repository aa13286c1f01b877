#pragma once
#include "CatalogueConfig.h"
#include "StartupConfig.h"
#include <memory>
#include <string>
#include <vector>

// The game's scenes by build index: 0 the first scene, 1 and 2 the main game scene of A/B groups A and
// B (2 carries the motorcycle), 3 the loading scene.
class Transform;
class UIManager;
struct GameContent;

class GameScenes {
public:
    static constexpr int kFirst = 0;
    static constexpr int kMainA = 1;
    static constexpr int kMainB = 2;
    static constexpr int kLoading = 3;

    // Registers the four scene builders, each building from `content` (kept alive by them).
    static void Register(std::shared_ptr<const GameContent> content);
    // The screen layouts the main game scene builds its screens from, by file name under assets/ui.
    static std::vector<std::string> LayoutNames();

    static void BuildFirst(const GameContent& content);
    // The loading scene: the analytics manager and the loading screen (its layout, when there is one).
    static void BuildLoading(const GameContent& content);
    // A main scene built from content without screen layouts has bare screens and a UI manager without
    // labels; without levels, the level manager has nothing to spawn.
    static void BuildMain(const GameContent& content, bool groupB);

private:
    // The screens under the UI manager's object, each from its layout, and the manager's parts from them.
    static void BuildScreens(const GameContent& content, UIManager& ui, Transform& canvas);
};
