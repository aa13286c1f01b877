#include "Ads_Manager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/sdk/Services.h"

void Ads_Manager::Awake() {
    if (agent != nullptr) {
        Object::Destroy(&gameObject());
        return;
    }
    agent = this;
    World::Get().DontDestroyOnLoad(&gameObject());
}

void Ads_Manager::OnDestroy() {
    if (agent == this) agent = nullptr;
}

void Ads_Manager::InitializeADS() { type = REWARD_TYPE::none; }

void Ads_Manager::ShowRewardedVideo(REWARD_TYPE rewardType, std::function<void()> callback) {
    Services::ServiceSdk().ShowAd(RewardPlacement(rewardType),
                                  [callback = std::move(callback)](int result, const std::map<std::string, std::string>&) {
                                      if (result == 0 && callback) callback();
                                  });
}
