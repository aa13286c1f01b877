#pragma once
#include "REWARD_TYPE.h"
#include "platform/scene/Behaviour.h"
#include <functional>

// The game's ad facade, one per process: the first instance survives scene loads and later ones
// destroy themselves. It also carries the variant number that switches the game's optional additions.
class Ads_Manager final : public Behaviour {
public:
    static inline Ads_Manager* agent = nullptr;

    int config = 1;                   // the variant number (1 = nothing optional)
    bool combineAllVariants = false;  // scene setting: every optional addition on
    REWARD_TYPE type = REWARD_TYPE::none;
    bool shouldHideBanner = false;

    // True when variant n is on, directly or through combineAllVariants.
    bool IsVariant(int n) const { return combineAllVariants || config == n; }
    // Variant check that also works without a facade (the main scene started on its own).
    static bool VariantOn(int n) { return agent != nullptr && agent->IsVariant(n); }

    void InitializeADS();
    void ShowInterstitial() {}
    bool ShowInterstitial(int) { return true; }
    // Asks the service SDK for the type's placement. `callback` runs only for a video watched to the end;
    // `noReward` (optional) gets the SDK's result otherwise. Whatever the SDK reports, each request is
    // answered once: a second report of the same video is ignored, so a reward is never paid twice.
    void ShowRewardedVideo(REWARD_TYPE rewardType, std::function<void()> callback,
                           std::function<void(int result)> noReward = {});

protected:
    void Awake() override;
    void OnDestroy() override;
};
