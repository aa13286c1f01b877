#pragma once
#include "REWARD_TYPE.h"
#include "RewardReceivers.h"
#include "platform/scene/Behaviour.h"
#include <functional>
#include <string>
#include <vector>

class Image;
class StringCharacter;

// Turns each rewarded-video offer into a request to the ad facade and pays the reward only when the
// facade reports the video watched to the end. A video closed early, failed or not ready pays nothing
// and floats the tips panel. One per scene: a newcomer destroys the previous one.
class RewardedVideoManager final : public Behaviour {
public:
    static inline RewardedVideoManager* agent = nullptr;

    // Scene settings. The receivers the scene lacks make their videos pay nothing.
    ISkinShopRewards* shop = nullptr;
    StringCharacter* _stringCharacter = nullptr;
    std::vector<Image*> RewardedVideosButtons;
    IUpgradeRewards* _upgradeManager = nullptr;
    IChestRoomRewards* chestRoom = nullptr;
    ICharacterProgressRewards* characterProgress = nullptr;
    // What the end screen does once the doubled gems are paid (moves on to the progression panel).
    std::function<void()> onGemsCollected;
    // The tip for a video closed before its end; a video that was not there shows the panel's own text.
    std::string closedEarlyTip = "Watch the video to the end to get the reward!";

    void SkipLevel();
    void Collectx2();
    void AddSkinProgress();
    void UnlockNewSkin();
    void UnlockCharacterWithID(int id);
    void Get200Gems();
    void RewardedVideoMoreKeys();
    void UnlockOfferHat();
    void StartWithMoto();
    void UpgradeSpeed();
    void UpgradeScore();
    void RewardedVideoCheck();  // hides every listed rewarded button

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Requests `type`; `reward` runs on the live manager when the watched report arrives.
    void Request(REWARD_TYPE type, std::function<void(RewardedVideoManager&)> reward);
    // The upgrade videos ask first and show the tips panel instead of requesting when none is ready.
    void RequestIfReady(REWARD_TYPE type, std::function<void(RewardedVideoManager&)> reward);
    static void ShowNoRewardTip(int result, const std::string& closedEarlyTip);
};
