#pragma once
#include "platform/scene/Behaviour.h"
#include "services/REWARD_TYPE.h"
#include "services/RewardReceivers.h"

class GameObject;
class StringCharacter;
class TextLabel;

// The main menu's two permanent upgrades, bought with gems: speed (saved "SPEED_LVL", capped at 40) and
// score (saved "SCORE_LVL", no cap). Each button shows either its price or, when the player cannot afford
// it, its watch-a-video part; a watched video grants the level for free. The runner reads both levels
// when a run starts.
class UpgradeManager final : public Behaviour, public IUpgradeRewards {
public:
    // Scene settings. Each price label's parent is the pay-with-gems part of its button.
    TextLabel* speedPrice = nullptr;  // "{0}<sprite=0>", or "满级" at the top speed level
    TextLabel* scorePrice = nullptr;  // "{0}<sprite=0>"
    TextLabel* scoreLevel = nullptr;  // "+{0}"
    TextLabel* speedLevel = nullptr;  // "等级 {0}"
    StringCharacter* _stringCharacter = nullptr;  // the runner on the main menu; it shines on a purchase
    GameObject* speedRV = nullptr;  // the watch-a-video part of the speed button
    GameObject* scoreRV = nullptr;  // the watch-a-video part of the score button

    int _currentSpeedPrice = 0;
    int _currentScorePrice = 0;

    static constexpr int kMaxSpeedLevel = 40;

    // The speed and score buttons: buy the next level with gems, or offer the rewarded video when the
    // balance is short (nothing is spent then). Speed does nothing at level 40 or above.
    void UpgradeSpeed();
    void UpgradeScore();
    // The next level for free: the rewarded-video flows call these once a video was watched to the end.
    // No cap check, no payment.
    void ForceUpgradeSpeed() override;
    void ForceUpgradeScore() override;
    // Shows each button's video part when the balance is below its price, its price part otherwise.
    void SetRVorGems();

    // The price of buying level + 1 while at `level`: 50 at level 1, otherwise 50 × 1.1^level in single
    // precision with the fraction dropped (60, 66, 73, 80, … 129 at 10, 336 at 20, 872 at 30). Prices past
    // what an int holds (from level 185 on) stay at the int's maximum.
    static int CalculateNewPrice(int level);

protected:
    void Start() override;

private:
    void ApplySpeedLevel(int level);  // stores it, the next price and both speed texts
    void ApplyScoreLevel(int level);
    void Celebrate();                 // the runner shines
    void OfferVideo(REWARD_TYPE type);
    int Gems() const;
};
