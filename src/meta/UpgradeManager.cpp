#include "UpgradeManager.h"
#include "ui/FXManager.h"
#include "ui/SoundsManager.h"
#include "character/StringCharacter.h"
#include "flow/GameManager.h"
#include "flow/SaveKeys.h"
#include "platform/math/Format.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/Services.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/TextLabel.h"
#include "services/Ads_Manager.h"
#include <climits>

namespace {
constexpr const char* kMaxLevelText = "满级";

void Show(TextLabel* label, std::string text) {
    if (label != nullptr) label->text = std::move(text);
}

// The pay-with-gems part of a button is the parent of its price label.
void SetPricePart(TextLabel* price, bool shown) {
    if (price == nullptr) return;
    if (Transform* part = price->transform().parent()) part->gameObject().SetActive(shown);
}

void SetActive(GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}

std::string PriceText(int price) { return Format::Sub("{0}<sprite=0>", price); }
}  // namespace

int UpgradeManager::CalculateNewPrice(int level) {
    if (level == 1) return 50;
    float price = 50.0f;
    for (int i = 0; i < level; ++i) {
        price *= 1.1f;
        // Past the int range the price is out of reach anyway; stopping here keeps a hostile saved level
        // from looping for billions of steps or converting an infinity.
        if (price >= 2147483648.0f) return INT_MAX;
    }
    return static_cast<int>(price);
}

void UpgradeManager::Start() {
    const int speed = PlayerPrefs::GetInt(SaveKeys::SPEED_LVL, SaveKeys::UPGRADE_DEFAULT);
    const int score = PlayerPrefs::GetInt(SaveKeys::SCORE_LVL, SaveKeys::UPGRADE_DEFAULT);
    _currentSpeedPrice = CalculateNewPrice(speed);
    _currentScorePrice = CalculateNewPrice(score);
    Show(speedPrice, speed >= kMaxSpeedLevel ? kMaxLevelText : PriceText(_currentSpeedPrice));
    Show(scorePrice, PriceText(_currentScorePrice));
    Show(speedLevel, Format::Sub("等级 {0}", speed));
    Show(scoreLevel, Format::Sub("+{0}", score));
    SetRVorGems();
}

int UpgradeManager::Gems() const {
    return GameManager::agent != nullptr ? GameManager::agent->Gems() : PlayerPrefs::GetInt(SaveKeys::GEMS, 0);
}

void UpgradeManager::SetRVorGems() {
    const int gems = Gems();
    // At the top speed level the button has nothing left to sell: it keeps showing "满级" instead of a
    // video offer that the button would refuse.
    const bool speedMaxed = PlayerPrefs::GetInt(SaveKeys::SPEED_LVL, SaveKeys::UPGRADE_DEFAULT) >= kMaxSpeedLevel;
    const bool speedShort = gems < _currentSpeedPrice && !speedMaxed;
    SetActive(speedRV, speedShort);
    SetPricePart(speedPrice, !speedShort);
    const bool scoreShort = gems < _currentScorePrice;
    SetActive(scoreRV, scoreShort);
    SetPricePart(scorePrice, !scoreShort);
}

void UpgradeManager::UpgradeSpeed() {
    const int level = PlayerPrefs::GetInt(SaveKeys::SPEED_LVL, SaveKeys::UPGRADE_DEFAULT);
    if (level >= kMaxSpeedLevel) return;
    // The price of the saved level, not the shown one: a press in the scene's first frame, before the
    // set-up has priced anything, must not buy for nothing.
    _currentSpeedPrice = CalculateNewPrice(level);
    if (GameManager::agent == nullptr || !GameManager::agent->SpendGems(_currentSpeedPrice)) {
        OfferVideo(REWARD_TYPE::Upgrade_Speed);
        return;
    }
    ApplySpeedLevel(level + 1);
    SoundsManager::PlayIfAny("upgrade_btn");
    Celebrate();
    SetRVorGems();
}

void UpgradeManager::UpgradeScore() {
    const int level = PlayerPrefs::GetInt(SaveKeys::SCORE_LVL, SaveKeys::UPGRADE_DEFAULT);
    _currentScorePrice = CalculateNewPrice(level);
    if (GameManager::agent == nullptr || !GameManager::agent->SpendGems(_currentScorePrice)) {
        OfferVideo(REWARD_TYPE::Upgrade_Stars);
        return;
    }
    ApplyScoreLevel(level + 1);
    SoundsManager::PlayIfAny("upgrade_btn");
    Celebrate();
    SetRVorGems();
}

void UpgradeManager::ForceUpgradeSpeed() {
    ApplySpeedLevel(PlayerPrefs::GetInt(SaveKeys::SPEED_LVL, SaveKeys::UPGRADE_DEFAULT) + 1);
    Celebrate();
    SetRVorGems();
}

void UpgradeManager::ForceUpgradeScore() {
    ApplyScoreLevel(PlayerPrefs::GetInt(SaveKeys::SCORE_LVL, SaveKeys::UPGRADE_DEFAULT) + 1);
    Celebrate();
    SetRVorGems();
}

void UpgradeManager::ApplySpeedLevel(int level) {
    PlayerPrefs::SetInt(SaveKeys::SPEED_LVL, level);
    _currentSpeedPrice = CalculateNewPrice(level);
    Show(speedPrice, level >= kMaxSpeedLevel ? kMaxLevelText : PriceText(_currentSpeedPrice));
    Show(speedLevel, Format::Sub("等级 {0}", level));
}

void UpgradeManager::ApplyScoreLevel(int level) {
    PlayerPrefs::SetInt(SaveKeys::SCORE_LVL, level);
    _currentScorePrice = CalculateNewPrice(level);
    Show(scorePrice, PriceText(_currentScorePrice));
    Show(scoreLevel, Format::Sub("+{0}", level));
}

void UpgradeManager::Celebrate() {
    // A blue changed-colour burst at the runner, and the runner's shine flashing its colour change.
    if (_stringCharacter != nullptr && FXManager::agent != nullptr) {
        FXManager::agent->CreateChangedColorFX(_stringCharacter->transform().position(), Colors::Blue);
    }
    if (_stringCharacter != nullptr) _stringCharacter->Shine(false);
}

void UpgradeManager::OfferVideo(REWARD_TYPE type) {
    // Rewarded-video call site: RewardedVideoManager::UpgradeSpeed / UpgradeScore are the game's door to
    // these videos (they also show the tips panel when no video is ready). Until that manager is in the
    // scene, this asks the ad facade for the same placement directly and grants the level only for a
    // video watched to the end.
    if (Ads_Manager::agent == nullptr) return;
    if (!Services::ServiceSdk().IsAdReady(RewardPlacement(type))) return;
    Ref<UpgradeManager> self(this);
    Ads_Manager::agent->ShowRewardedVideo(type, [self, type] {
        if (!self) return;
        if (type == REWARD_TYPE::Upgrade_Speed) {
            self->ForceUpgradeSpeed();
        } else {
            self->ForceUpgradeScore();
        }
    });
}
