#include "MetaScreens.h"
#include "UiLayout.h"
#include "meta/UpgradeManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

UpgradeManager* MetaScreens::BuildUpgrades(UiScreen& menu, StringCharacter* runner) {
    GameObject* holder = menu.RequireObject("Upgrades");
    if (holder == nullptr) return nullptr;
    auto* upgrades = holder->AddComponent<UpgradeManager>();
    upgrades->speedPrice = menu.Require<TextLabel>("speedPrice");
    upgrades->scorePrice = menu.Require<TextLabel>("scorePrice");
    upgrades->speedLevel = menu.Require<TextLabel>("speedLevel");
    upgrades->scoreLevel = menu.Require<TextLabel>("scoreLevel");
    upgrades->speedRV = menu.RequireObject("speedRV");
    upgrades->scoreRV = menu.RequireObject("scoreRV");
    upgrades->_stringCharacter = runner;
    if (auto* b = menu.Require<Button>("speedButton")) b->AddListener([upgrades] { upgrades->UpgradeSpeed(); });
    if (auto* b = menu.Require<Button>("scoreButton")) b->AddListener([upgrades] { upgrades->UpgradeScore(); });
    return upgrades;
}
