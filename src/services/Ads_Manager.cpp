/*
 * Keeps one ad facade alive across scenes and wraps each rewarded-video request so that its caller
 * gets at most one answer.
 */
#include "Ads_Manager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/sdk/Services.h"
#include <memory>

void Ads_Manager::Awake() {
    if (agent != nullptr) {
        Object::Destroy(&gameObject());
        return;
    }
    agent = this;
    World::Get().DontDestroyOnLoad(&gameObject());
}

void Ads_Manager::OnDestroy() {
    // A duplicate destroyed by Awake also ends up here, and must not clear the surviving
    // instance's pointer.
    if (agent == this) agent = nullptr;
}

void Ads_Manager::InitializeADS() { type = REWARD_TYPE::none; }

void Ads_Manager::ShowRewardedVideo(REWARD_TYPE rewardType, std::function<void()> callback,
                                    std::function<void(int)> noReward) {
    // On the heap and shared, because the request outlives this call and copies of the handler
    // must see the same flag.
    auto answered = std::make_shared<bool>(false);
    Services::ServiceSdk().ShowAd(
        RewardPlacement(rewardType),
        [answered, callback = std::move(callback), noReward = std::move(noReward)](
            int result, const std::map<std::string, std::string>&) {
            if (*answered) return;
            *answered = true;
            if (result == IServiceSdk::AdWatched) {
                if (callback) callback();
            } else if (noReward) {
                noReward(result);
            }
        });
}
