/*
 * Connects each rewarded offer to the reward it pays. A public offer method hands a reward type
 * and a lambda to Request, which passes them to Ads_Manager with one callback for a watched video
 * and one for a failed one. The two upgrade offers go through RequestIfReady first. The lambdas
 * receive the live manager as a parameter instead of capturing this, so a scene reload during the
 * video cannot leave them with a dangling pointer.
 */
#include "RewardedVideoManager.h"
#include "Ads_Manager.h"
#include "TipsPanel.h"
#include "character/StringCharacter.h"
#include "flow/GameManager.h"
#include "flow/SaveKeys.h"
#include "platform/sdk/Services.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "ui/UIManager.h"

void RewardedVideoManager::Awake() {
    if (agent != nullptr && agent != this) Object::Destroy(agent);
    // Assigned after the old manager is told to go. Whether its OnDestroy runs at once or later,
    // agent ends up as this one, because OnDestroy clears the pointer only if it still names the
    // object being destroyed.
    agent = this;
}

void RewardedVideoManager::OnDestroy() {
    if (agent == this) agent = nullptr;
}

void RewardedVideoManager::Start() { RewardedVideoCheck(); }

void RewardedVideoManager::RewardedVideoCheck() {
    for (Image* button : RewardedVideosButtons) {
        if (button != nullptr) button->gameObject().SetActive(false);
    }
}

void RewardedVideoManager::ShowNoRewardTip(int result, const std::string& closedEarlyTip) {
    if (TipsPanel::Instance == nullptr) return;
    // Only an early close gets closedEarlyTip; for any other result the panel keeps its own
    // wording.
    TipsPanel::Instance->DisPlay(result == IServiceSdk::AdClosedEarly ? closedEarlyTip : std::string());
}

// Without an Ads_Manager nothing happens at all: no video, no reward, no tip. The tip text is
// copied into the failure callback, which therefore does not need this manager to be alive when
// the result arrives.
void RewardedVideoManager::Request(REWARD_TYPE type, std::function<void(RewardedVideoManager&)> reward) {
    if (Ads_Manager::agent == nullptr) return;
    // The reward goes to the manager live when the report arrives, which is this one unless the scene
    // was reloaded while the video played.
    Ads_Manager::agent->ShowRewardedVideo(
        type,
        [reward = std::move(reward)] {
            if (agent != nullptr) reward(*agent);
        },
        [tip = closedEarlyTip](int result) { ShowNoRewardTip(result, tip); });
}

void RewardedVideoManager::RequestIfReady(REWARD_TYPE type, std::function<void(RewardedVideoManager&)> reward) {
    // Readiness is checked for the placement of the same type that is requested next:
    // Upgrade_Speed asks about "fast_mfzs".
    if (!Services::ServiceSdk().IsAdReady(RewardPlacement(type))) {
        if (TipsPanel::Instance != nullptr) TipsPanel::Instance->DisPlay("");
        return;
    }
    Request(type, std::move(reward));
}

void RewardedVideoManager::SkipLevel() {
    Request(REWARD_TYPE::Skip_Level, [](RewardedVideoManager&) {
        GameManager::tj_skipLevel = true;
        // Saved before Restart is called, so the restart already finds the next level number: 6
        // becomes 7. Without a GameManager the skip is still saved.
        PlayerPrefs::SetInt(SaveKeys::LEVEL, PlayerPrefs::GetInt(SaveKeys::LEVEL, 0) + 1);
        if (GameManager::agent != nullptr) GameManager::agent->Restart();
    });
}

void RewardedVideoManager::Collectx2() {
    Request(REWARD_TYPE::End_Level_Winnings, [](RewardedVideoManager& m) {
        // Set before the UI check, so it records the watched video even when there is no UIManager
        // to pay the gems.
        GameManager::tj_isdoubleGold = true;
        if (UIManager::agent == nullptr) return;
        // The total is doubled in place before CollectGems is called, so 30 becomes 60; the other
        // order would collect the single amount.
        UIManager::agent->totalGemsAmount *= 2;
        UIManager::agent->CollectGems();
        // The hook is optional, and calling an empty std::function would throw.
        if (m.onGemsCollected) m.onGemsCollected();
    });
}

void RewardedVideoManager::AddSkinProgress() {
    Request(REWARD_TYPE::Skin_Progression, [](RewardedVideoManager& m) {
        if (m.characterProgress != nullptr) m.characterProgress->UpdateCharacterProgression(1);
    });
}

void RewardedVideoManager::UnlockNewSkin() {
    Request(REWARD_TYPE::Unlock_Skin, [](RewardedVideoManager& m) {
        if (m.shop != nullptr) m.shop->TryToUnlock();
    });
}

void RewardedVideoManager::UnlockCharacterWithID(int id) {
    // The id is captured by value, because this method has long returned when the video ends.
    Request(REWARD_TYPE::Shop_Skin, [id](RewardedVideoManager& m) {
        if (m.shop != nullptr) m.shop->UnlockCharacterWithID(id);
    });
}

void RewardedVideoManager::Get200Gems() {
    Request(REWARD_TYPE::Shop_Money, [](RewardedVideoManager&) {
        // The UIManager is looked up when the reward is paid, not when the video is requested, so
        // after a reload the gems go to the current one.
        if (UIManager::agent != nullptr) UIManager::agent->BurstGems(200);
    });
}

void RewardedVideoManager::RewardedVideoMoreKeys() {
    Request(REWARD_TYPE::More_Keys, [](RewardedVideoManager& m) {
        if (m.chestRoom != nullptr) m.chestRoom->AddKey();
    });
}

void RewardedVideoManager::UnlockOfferHat() {
    Request(REWARD_TYPE::Unlock_Hat, [](RewardedVideoManager&) {
        if (UIManager::agent != nullptr) UIManager::agent->UnlockOfferHat();
    });
}

void RewardedVideoManager::StartWithMoto() {
    Request(REWARD_TYPE::StartWithMoto, [](RewardedVideoManager& m) {
        if (m._stringCharacter != nullptr) m._stringCharacter->StartWithMoto();
    });
}

void RewardedVideoManager::UpgradeSpeed() {
    RequestIfReady(REWARD_TYPE::Upgrade_Speed, [](RewardedVideoManager& m) {
        if (m._upgradeManager != nullptr) m._upgradeManager->ForceUpgradeSpeed();
    });
}

void RewardedVideoManager::UpgradeScore() {
    RequestIfReady(REWARD_TYPE::Upgrade_Stars, [](RewardedVideoManager& m) {
        if (m._upgradeManager != nullptr) m._upgradeManager->ForceUpgradeScore();
    });
}
