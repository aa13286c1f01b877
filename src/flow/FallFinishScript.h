#pragma once
#include "platform/math/Gradient.h"
#include "platform/scene/Behaviour.h"
#include <vector>

// The tower of numbered platforms of the fall finish. The platforms are ordered from the top down and
// labelled 1 to n − 1, the lowest 100; GetPlatformTarget picks the platform a jump of a given strength
// reaches, and ReleasePlatform slides it out under the runner. Scene bindings and animation events
// call these; no game code does.
class FallFinishScript final : public Behaviour {
public:
    static inline FallFinishScript* agent = nullptr;

    static constexpr float kFullJump = 500.0f;   // a jump amount that reaches the lowest platform
    static constexpr int kPerfectReward = 100;   // gems of the lowest platform
    static constexpr float kGemRowSpread = 2.25f;
    static constexpr float kGemTurnSpeed = 180.0f;  // degrees/s

    // Scene settings. Each platform's first and second children are coloured parts; its third child is
    // its reward text (a TextLabel on it or below it).
    std::vector<Ref<GameObject>> chuncks;
    Gradient enabledGradient;
    Ref<GameObject> player;
    Ref<GameObject> sparks;
    std::vector<Ref<GameObject>> gemLines;  // rows of gems between the platforms

    int gemsReward = 0;          // gems of the platform GetPlatformTarget chose
    bool isPerfectJump = false;  // the chosen platform is the lowest
    int currentBonusIndex = 0;
    int currentMulti = 1;
    float currentPlayerTarget = 0.0f;
    Ref<GameObject> platformTarget;

    // Platform k = ⌊n × jumpAmount / 500⌋ (at most the lowest); sets gemsReward, isPerfectJump and
    // platformTarget. Null when there are no platforms.
    Transform* GetPlatformTarget(float jumpAmount);
    void ReleasePlatform();
    void SetRewardText(bool visible);
    void _Update();  // counts the platforms the runner falls past; turns the gems

protected:
    void Awake() override;  // publishes agent, destroying a previous tower's component
    void Start() override;  // orders, colours and labels the platforms
    void OnDestroy() override;
};
