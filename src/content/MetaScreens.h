#pragma once
#include "platform/scene/Template.h"

class ChestRoomController;
class StringCharacter;
class UiScreen;
class UpgradeManager;
struct ChestRewards;

// The progression screens' parts from their layouts: the main menu's upgrade buttons and the chest room.
// Missing elements are noted in the screen's problems and their parts left out.
struct MetaScreens {
    // The upgrade manager on the main menu's "Upgrades" element, its labels and video parts, and the two
    // buttons bound to it. Null when the layout has no "Upgrades".
    static UpgradeManager* BuildUpgrades(UiScreen& menu, StringCharacter* runner);

    // The chest room on the chest-room screen's "Content": nine rewards from `rewards` (eight gem boxes,
    // then the best-reward slot), the box containers "lootbox1" … "lootbox9" with their touch controls,
    // the keys, the more-keys video button and the best-reward preview. Null without a "Content".
    static ChestRoomController* BuildChestRoom(UiScreen& room, const ChestRewards& rewards);

    // One closed box that opens with "Loot Box Open": the lid lifts and fades, the reward pops up.
    static Template LootboxTemplate();
};
