#pragma once

class StringCharacter;
class UiScreen;
class UpgradeManager;

// The progression screens' parts from their layouts: the main menu's upgrade buttons and the chest room.
// Missing elements are noted in the screen's problems and their parts left out.
struct MetaScreens {
    // The upgrade manager on the main menu's "Upgrades" element, its labels and video parts, and the two
    // buttons bound to it. Null when the layout has no "Upgrades".
    static UpgradeManager* BuildUpgrades(UiScreen& menu, StringCharacter* runner);
};
