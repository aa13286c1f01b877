#include "UIManager.h"
#include "platform/sdk/Services.h"
#include "platform/render/Camera.h"
#include "platform/scene/TransformTweens.h"
#include "platform/ui/UITweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Image.h"
#include "flow/SaveKeys.h"
#include "platform/math/Format.h"
#include "platform/math/Mathf.h"
#include "platform/store/AutoSave.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "services/AdsName.h"
#include "services/Ads_Manager.h"
#include "services/OriginAdsRect.h"
#include "flow/GameManager.h"
#include "meta/CustomizationManager.h"
#include <algorithm>

namespace {
void SetCanvas(const Ref<GameObject>& canvas, bool on) {
    if (!canvas) return;
    canvas->SetActive(on);
    if (Transform* content = canvas->transform().GetChild(0)) content->gameObject().SetActive(on);
}

void Show(const Ref<TextLabel>& label, std::string text) {
    if (label) label->text = std::move(text);
}
}  // namespace

void UIManager::Awake() {
    if (agent != nullptr && agent != this) Object::Destroy(agent);
    agent = this;
}

void UIManager::OnDestroy() {
    if (agent == this) agent = nullptr;
}

void UIManager::Start() {
    // The publisher's test package plays with a full purse.
    if (Services::ServiceSdk().TestPackage() && PlayerPrefs::GetInt(SaveKeys::GEMS, 0) <= 799999) {
        PlayerPrefs::SetInt(SaveKeys::GEMS, 800000);
    }
    Show(diamoundText, Format::Int(PlayerPrefs::GetInt(SaveKeys::GEMS, 0)));
    Show(levelText, Format::Sub("LEVEL {0}", PlayerPrefs::GetInt(SaveKeys::LEVEL, 0) + 1));
    SetCrossPromo(true);
}

void UIManager::SetScreen(ScreenType screen) {
    const auto index = [](ScreenType s) { return static_cast<size_t>(s); };
    if (index(currentScreen) < canvasScreens.size()) SetCanvas(canvasScreens[index(currentScreen)], false);
    if (index(screen) < canvasScreens.size()) SetCanvas(canvasScreens[index(screen)], true);
    currentScreen = screen;
}

void UIManager::UpdateScoreText(int score) { Show(scoreText, Format::Int(score)); }

void UIManager::SetLevelText(int level) {
    Show(from, Format::Int(level));
    Show(to, Format::Int(level + 1));
}

void UIManager::SetHighScore(int value) { Show(menuHighScore, Format::Int(value)); }

void UIManager::UpdateGemText(int gems) {
    PlayerPrefs::SetInt(SaveKeys::GEMS, gems);
    Show(diamoundText, Format::Int(gems));
}

void UIManager::AddGems(int amount) { UpdateGemText(Mathf::SaturatingAdd(PlayerPrefs::GetInt(SaveKeys::GEMS, 0), amount)); }

void UIManager::DisplayScoreSequence(int score, int gemReward) {
    const int finalScore = score + gemReward + 10;
    Show(endScore, Format::Int(score));
    Show(multiplier, Format::Sub("+{0}", gemReward));
    totalGemsAmount = std::max(collectedGems + gemReward, 10);
    Show(totalGems, Format::Sub("+{0}<size=34><sprite=0>", totalGemsAmount));
    Show(collectx2text, Format::Sub("+{0}", totalGemsAmount * 2));
    // The multiplier settles for 0.5 s, then the score counts up over 1 s; the high score is judged at the end.
    Tweens::DelayedCall(0.5f, [this, score, gemReward, finalScore, self = Ref<UIManager>(this)] {
        if (!self) return;
        Tweens::Value(static_cast<float>(score), static_cast<float>(score + gemReward), 1.0f,
                      [this, self](float v) {
                          if (self) Show(endScore, Format::Number(v, "0"));
                      })
            .SetLink(handle())
            .OnComplete([this, self, finalScore] {
                if (!self) return;
                if (PlayerPrefs::GetInt(SaveKeys::HS, 0) < finalScore) {
                    highScoreShown = true;
                    if (highScore != nullptr) highScore->gameObject().SetActive(true);
                    PlayerPrefs::SetInt(SaveKeys::HS, finalScore);
                }
            });
    }).SetLink(handle());
}

bool UIManager::canOpenChestRoom() const { return PlayerPrefs::GetInt(SaveKeys::KEYS_COUNT, 0) > 2; }

void UIManager::AddKey(const Vector3& /*worldPosition*/) {
    // A count above three (an old or edited save) is brought back to three as well.
    const int keys = std::clamp(PlayerPrefs::GetInt(SaveKeys::KEYS_COUNT, 0) + 1, 1, 3);
    PlayerPrefs::SetInt(SaveKeys::KEYS_COUNT, keys);
}

void UIManager::EnableChestRoom() {
    if (OriginAdsRect::Instance != nullptr) OriginAdsRect::Instance->HideAds(AdsName::load_msg);
    SetScreen(ScreenType::ChestRoom);
    if (chestBG != nullptr) chestBG->SetActive(true);
    PlayerPrefs::SetInt(SaveKeys::KEYS_COUNT, 0);
}

void UIManager::CloseChestRoom() {
    SetScreen(ScreenType::Win);
    if (OriginAdsRect::Instance != nullptr) OriginAdsRect::Instance->ShowAds_Portrait(AdsName::load_msg, 0.7f);
    if (chestBG != nullptr) chestBG->SetActive(false);
}

void UIManager::ShowUnlockedVehScreen() {
    if (Ads_Manager::agent == nullptr) return;
    if (OriginAdsRect::Instance != nullptr) OriginAdsRect::Instance->ShowAds_Portrait(AdsName::load_msg, 0.7f);
    if (!Ads_Manager::agent->IsVariant(3)) {
        CloseVehScreen();
        return;
    }
    if (chestBG != nullptr) chestBG->SetActive(true);
    SetScreen(ScreenType::NewVeh);
}

void UIManager::CloseVehScreen() {
    if (chestBG != nullptr) chestBG->SetActive(false);
    if (shouldShowHatOffer) {
        ShowHatOffer();
    } else {
        SetScreen(ScreenType::Win);
    }
}

void UIManager::ShowHatOffer() {
    SetScreen(ScreenType::HatOffer);
    if (hatOfferENV != nullptr) hatOfferENV->SetActive(true);
    if (OriginAdsRect::Instance != nullptr) OriginAdsRect::Instance->ShowAds_Portrait(AdsName::load_msg, 0.7f);
}

void UIManager::UnlockOfferHat() {
    if (hatOfferENV != nullptr) {
        Transform* second = hatOfferENV->transform().GetChild(1);
        if (second != nullptr && second->GetChild(0) != nullptr) second->GetChild(0)->gameObject().SetActive(true);
    }
    PlayerPrefs::SetInt(SaveKeys::Hat(currentHatID), 1);
    PlayerPrefs::SetInt(SaveKeys::HatDiscovered(currentHatID), 1);
    PlayerPrefs::SetInt(SaveKeys::SELECTED_HAT, currentHatID);
    Tweens::DelayedCall(2.0f, [self = Ref<UIManager>(this)] {
        if (self) self->CloseHatOffer();
    }).SetLink(handle());
}

void UIManager::CloseHatOffer() {
    if (hatOfferENV != nullptr) hatOfferENV->SetActive(false);
    if (GameManager::agent != nullptr && GameManager::agent->customizationManager != nullptr) {
        // The offered hat comes off unless it is the one just chosen: hiding it second would take the
        // newly unlocked hat straight off again.
        const int selected = PlayerPrefs::GetInt(SaveKeys::SELECTED_HAT, 0);
        GameManager::agent->customizationManager->SetCharacterHat(selected, selected == currentHatID ? 0 : currentHatID, false);
    }
    if (canOpenChestRoom()) {
        EnableChestRoom();
    } else {
        SetScreen(ScreenType::Win);
    }
}

void UIManager::BurstGems(int amount) {
    if (amount > 0) AddGems(amount);
}

void UIManager::ReportHatOffer(int hatID) {
    shouldShowHatOffer = true;
    currentHatID = hatID;
}

void UIManager::CreateScreenDiamond(const Vector3& /*worldPosition*/) {
    AddGems(1);
    ++collectedGems;
}

void UIManager::DisplayChallangeEnd() { SetScreen(ScreenType::RaceChallange); }

void UIManager::SetSlider(SliderType slider, float value) {
    const auto i = static_cast<size_t>(slider);
    if (i >= _sliders.size() || _sliders[i] == nullptr) return;
    if (!_sliders[i]->gameObject().activeSelf()) _sliders[i]->gameObject().SetActive(true);
    _sliders[i]->SetValue(value);
}

void UIManager::SetSlider(SliderType slider, bool shown) {
    const auto i = static_cast<size_t>(slider);
    if (i < _sliders.size() && _sliders[i] != nullptr) _sliders[i]->gameObject().SetActive(shown);
}

void UIManager::CreateScreenText(const Vector3& worldPosition, int scoreMultiplier) {
    lastScreenText = Format::Sub("+{0}", scoreMultiplier);
    lastScreenTextPosition = worldPosition;
    ++screenTextCount;
    if (feedbackPool.empty()) return;
    TextLabel* label = feedbackPool.front().get();
    feedbackPool.erase(feedbackPool.begin());
    if (label == nullptr) return;
    GameObject& go = label->gameObject();
    label->color.a = 1.0f;
    go.SetActive(true);
    label->text = lastScreenText;
    const float b = 1.0f;  // size factor
    if (const Camera* cam = Camera::main()) {
        const Vector3 screen = cam->WorldToScreenPoint(worldPosition);
        if (auto* rect = go.GetComponent<RectTransform>()) rect->SetPosition({screen.x, screen.y});
    }
    Transform& t = go.transform();
    t.SetLocalScale(Vector3::zero());
    TransformTweens::Scale(t, b, 0.15f);
    TransformTweens::LocalMoveY(t, t.localPosition().y + 1.0f, 0.4f);
    Ref<UIManager> self(this);
    UITweens::Fade(*label, 0.0f, 0.4f).SetDelay(0.4f * b).OnComplete([self, label, ref = Ref<TextLabel>(label)] {
        if (!self || !ref) return;
        self->feedbackPool.push_back(label);
        ref->gameObject().SetActive(false);
    });
    TransformTweens::Scale(t, 0.0f, 0.4f).SetDelay(0.2f * b);
}

void UIManager::ShowPowerUpIcon(float seconds, PowerUps type) {
    Image* icon = powerUpIcons[static_cast<size_t>(type)].get();
    if (icon == nullptr) return;
    Transform* frame = icon->transform().parent();
    if (frame == nullptr) return;
    frame->gameObject().SetActive(true);
    // A power-up taken again while its icon shows starts the icon over: the earlier pulse and drain
    // (whose end would hide the frame early) are called off.
    Tweens::KillTarget(frame);
    Tweens::KillTarget(icon);
    frame->SetLocalScale(Vector3::one());
    TransformTweens::Scale(*frame, frame->localScale() * 1.1f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetTarget(frame);
    Ref<GameObject> frameRef(&frame->gameObject());
    Tweens::Value(1.0f, 0.0f, seconds, [icon, ref = Ref<Image>(icon)](float v) {
        if (ref) icon->fillAmount = v;
    })
        .SetTarget(icon)
        .SetLink(icon->gameObject().handle())
        .OnComplete([frameRef] {
            if (frameRef) frameRef->SetActive(false);
        });
}

void UIManager::DisableIcons() {
    for (const Ref<Image>& icon : powerUpIcons) {
        if (icon && icon->transform().parent() != nullptr) icon->transform().parent()->gameObject().SetActive(false);
    }
}

void UIManager::CollectGems() {
    if (collected) return;
    collected = true;
    PlayerPrefs::SetInt(SaveKeys::GEMS, Mathf::SaturatingAdd(PlayerPrefs::GetInt(SaveKeys::GEMS, 0), totalGemsAmount));
    Show(diamoundText, Format::Int(PlayerPrefs::GetInt(SaveKeys::GEMS, 0)));
    AutoSave::CommitSoon();  // a reward is never lost to a kill
}

void UIManager::SetMotorButton(bool on) {
    if (motorButton != nullptr) motorButton->SetActive(on);
}

void UIManager::SetCrossPromo(bool on) {
    if (OriginAdsRect::Instance != nullptr) OriginAdsRect::Instance->PushVisible(on);
}

void UIManager::IsShowOriAds(bool show) {
    if (OriginAdsRect::Instance == nullptr) return;
    if (show) {
        OriginAdsRect::Instance->ShowAds_Portrait(AdsName::load_msg, 0.7f);
    } else {
        OriginAdsRect::Instance->HideAds(AdsName::load_msg);
    }
}

void UIManager::AnimateShootText() {
    if (shootText == nullptr) return;
    TransformTweens::Scale(shootText->transform(), Vector3::one() * 5.5f, 0.5f).SetLoops(-1, LoopType::Yoyo);
}

void UIManager::ShowRaceChanllanges() {
    SetCrossPromo(false);
    SetScreen(ScreenType::RaceChallange);
}

void UIManager::OpenShop() {
    if (isOpen || comingSoonText == nullptr) return;
    isOpen = true;
    auto* rect = comingSoonText->GetComponent<RectTransform>();
    if (rect == nullptr) return;
    Ref<UIManager> self(this);
    UITweens::AnchorPosY(*rect, 52.0f, 0.5f).SetEase(Ease::OutBack);
    UITweens::AnchorPosY(*rect, 0.0f, 0.5f).SetDelay(2.0f).OnComplete([self] {
        if (self) self->isOpen = false;
    });
}
