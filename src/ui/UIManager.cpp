/*
 * Switches the game scene's screens and runs the HUD's payouts, keeping gems, keys and progress in
 * PlayerPrefs rather than in members. A flying gem takes one path: TakeGem pulls an image from
 * screenGems, Launch moves it and counts it in _gemsInFlight, and Land credits it and returns the
 * image to the pool. Until Start has filled _allGems and _flights, a gem is credited without
 * flying. At the end of a level DisplayScoreSequence sets totalGemsAmount, CollectGems pays it
 * out, and UpdateCharacterProgression follows after a delay.
 */
#include "UIManager.h"
#include "RaceChallangeUI.h"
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
#include "meta/ShopBehaivour.h"
#include "SoundsManager.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/input/Input.h"
#include <algorithm>

namespace {
// The first child carries an active flag of its own, so switching the canvas alone would leave
// content that was turned off separately still hidden.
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
    // The newest manager wins. Whether the older one's OnDestroy runs now or later, agent ends up
    // pointing here: this line is followed by the assignment, and OnDestroy clears the pointer
    // only when it still names the manager being destroyed.
    if (agent != nullptr && agent != this) Object::Destroy(agent);
    agent = this;
}

void UIManager::OnDestroy() {
    // Gems still in the air when the scene goes (a restart during a shower) were earned: store them.
    if (_gemsInFlight > 0) {
        // Landed gems are already in the balance, so only the remainder is added: with 40 launched
        // and 15 landed, 25 are stored here.
        PlayerPrefs::SetInt(SaveKeys::GEMS, Mathf::SaturatingAdd(PlayerPrefs::GetInt(SaveKeys::GEMS, 0), _gemsInFlight));
        _gemsInFlight = 0;
        AutoSave::CommitSoon();
    }
    if (agent == this) agent = nullptr;
}

void UIManager::Start() {
    // The publisher's test package plays with a full purse.
    if (Services::ServiceSdk().TestPackage() && PlayerPrefs::GetInt(SaveKeys::GEMS, 0) <= 799999) {
        PlayerPrefs::SetInt(SaveKeys::GEMS, 800000);
    }
    Show(diamoundText, Format::Int(PlayerPrefs::GetInt(SaveKeys::GEMS, 0)));
    // The saved level counts from zero, so a saved 0 reads "LEVEL 1".
    Show(levelText, Format::Sub("LEVEL {0}", PlayerPrefs::GetInt(SaveKeys::LEVEL, 0) + 1));
    SetCrossPromo(true);
    // The number of slots bounds the loop, so a saved count of 5 lights three slots and does not
    // index past the array.
    const int held = std::min(PlayerPrefs::GetInt(SaveKeys::KEYS_COUNT, 0), static_cast<int>(keys.size()));
    for (int i = 0; i < held; ++i) {
        if (keys[static_cast<size_t>(i)] != nullptr) keys[static_cast<size_t>(i)]->color = Color::white();
    }
    // The gem pool as the scene built it: each gem keeps its index, so a flight needs no lookup.
    _allGems = screenGems;
    // The copy above has to be taken while screenGems is still complete: TakeGem shortens that
    // list later, while _allGems keeps its order and size. With one Flight per image, the same
    // index serves both vectors.
    _flights.assign(_allGems.size(), Flight{});
}

void UIManager::SetScreen(ScreenType screen) {
    const auto index = [](ScreenType s) { return static_cast<size_t>(s); };
    // A screen without a canvas in the list is passed over, yet currentScreen still moves to it,
    // so the next call does not turn off the wrong canvas.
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

// Replaces the stored balance outright, so the caller has to pass the full new amount. AddGems
// builds that amount from the saved balance and stops at the integer limit instead of wrapping
// round.
void UIManager::UpdateGemText(int gems) {
    PlayerPrefs::SetInt(SaveKeys::GEMS, gems);
    Show(diamoundText, Format::Int(gems));
}

void UIManager::AddGems(int amount) { UpdateGemText(Mathf::SaturatingAdd(PlayerPrefs::GetInt(SaveKeys::GEMS, 0), amount)); }

void UIManager::DisplayScoreSequence(int score, int gemReward) {
    const int finalScore = score + gemReward + 10;
    Show(endScore, Format::Int(score));
    // The payout has a floor of ten: 3 gems picked up and a reward of 4 make 7, so 10 is paid.
    // CollectGems reads this field later, so this method has to run before it.
    totalGemsAmount = std::max(collectedGems + gemReward, 10);
    Show(totalGems, Format::Sub("+{0}<size=34><sprite=0>", totalGemsAmount));
    Show(collectx2text, Format::Sub("+{0}", totalGemsAmount * 2));
    Ref<UIManager> self(this);
    // The count-up of the score, then the high-score badge when it was beaten.
    auto countUp = [self, score, gemReward, finalScore] {
        if (!self) return;
        Tweens::Value(static_cast<float>(score), static_cast<float>(score + gemReward), 1.0f,
                      [self](float v) {
                          if (self) Show(self->endScore, Format::Number(v, "0"));
                      })
            .SetLink(self->handle())
            .OnComplete([self, finalScore] {
                // Equalling the saved record is not enough, it has to be beaten. The new record is
                // stored before the badge is looked up, so a scene without a badge still keeps it.
                if (!self || PlayerPrefs::GetInt(SaveKeys::HS, 0) >= finalScore) return;
                self->highScoreShown = true;
                PlayerPrefs::SetInt(SaveKeys::HS, finalScore);
                TextLabel* badge = self->highScore.get();
                if (badge == nullptr) return;
                badge->gameObject().SetActive(true);
                Transform& t = badge->transform();
                // The badge's own scale is read before it is doubled, because that is the size the
                // tween has to settle back to.
                const Vector3 normal = t.localScale();
                badge->color.a = 0.0f;
                t.SetLocalScale(normal * 2.0f);
                TransformTweens::Scale(t, normal, 0.5f).SetEase(Ease::OutBack);
                UITweens::Fade(*badge, 1.0f, 0.5f);
            });
    };
    if (multiplier == nullptr) {
        Tweens::DelayedCall(0.5f, countUp).SetLink(handle());
        return;
    }
    // The reward settles in from twice its size, then slides into the score as the score counts up.
    Show(multiplier, Format::Sub("+{0}", gemReward));
    Transform& t = multiplier->transform();
    const Vector3 normal = t.localScale();
    multiplier->color.a = 0.0f;
    t.SetLocalScale(normal * 2.0f);
    TransformTweens::Scale(t, normal, 0.5f);
    UITweens::Fade(*multiplier, 1.0f, 0.5f).OnComplete([self, countUp] {
        if (!self) return;
        TextLabel* m = self->multiplier.get();
        auto* rect = m->GetComponent<RectTransform>();
        auto* target = self->endScore != nullptr ? self->endScore->GetComponent<RectTransform>() : nullptr;
        // The slide lasts 0.5 s and the shrink covers its second half, from 0.25 s to 0.5 s, so
        // the reward vanishes just as it reaches the score.
        if (rect != nullptr && target != nullptr) UITweens::AnchorPosY(*rect, target->anchoredPosition.y, 0.5f);
        TransformTweens::Scale(m->transform(), 0.0f, 0.25f).SetDelay(0.25f);
        countUp();
    });
}

bool UIManager::canOpenChestRoom() const { return PlayerPrefs::GetInt(SaveKeys::KEYS_COUNT, 0) > 2; }

void UIManager::AddKey(const Vector3& worldPosition) {
    Transform* row = key != nullptr ? key->transform().parent() : nullptr;
    if (row != nullptr) row->gameObject().SetActive(true);
    // A count above three (an old or edited save) is brought back to three as well.
    const int held = std::clamp(PlayerPrefs::GetInt(SaveKeys::KEYS_COUNT, 0) + 1, 1, 3);
    PlayerPrefs::SetInt(SaveKeys::KEYS_COUNT, held);
    AutoSave::CommitSoon();
    Image* slot = keys[static_cast<size_t>(held - 1)].get();
    auto* rect = key != nullptr ? key->GetComponent<RectTransform>() : nullptr;
    if (rect != nullptr && slot != nullptr) {
        rect->SetPosition(ScreenPointOf(worldPosition));
        key->SetActive(true);
        // The key flies from here to the slot: the slot's place in the key's own anchored terms is
        // found now (the key has just been put here), so the flight is an anchored move whose calls
        // hold only the key, and the completion holds only the slot's number (the flying key and
        // the slots are the published manager's): calls that small are kept without an allocation.
        const Vector2 start = rect->anchoredPosition;
        rect->SetPosition(slot->GetComponent<RectTransform>() != nullptr ? slot->GetComponent<RectTransform>()->position() : Vector2());
        const Vector2 end = rect->anchoredPosition;
        rect->anchoredPosition = start;
        UITweens::AnchorPos(*rect, end, 0.65f)
            .SetEase(Ease::InOutQuad)
            .OnComplete([held] {
                // The manager is looked up when the key lands rather than captured at launch.
                // OnDestroy clears agent, so a landing after the scene has gone finds nothing to
                // touch.
                UIManager* ui = UIManager::agent;
                if (ui == nullptr) return;
                if (Image* target = ui->keys[static_cast<size_t>(held - 1)].get()) target->color = Color::white();
                if (ui->key) ui->key->SetActive(false);
            });
    } else if (slot != nullptr) {
        // With no flying key to bring the colour, the slot lights up at once.
        slot->color = Color::white();
    }
    if (row != nullptr) {
        // The row stays for 2.5 s, long enough for the 0.65 s flight to finish in view. The
        // callback holds a reference to the row alone and does not need the manager.
        Tweens::DelayedCall(2.5f, [r = Ref<GameObject>(&row->gameObject())] {
            if (r) r->SetActive(false);
        }).SetLink(row->gameObject().handle());
    }
}

void UIManager::EnableChestRoom() {
    if (OriginAdsRect::Instance != nullptr) OriginAdsRect::Instance->HideAds(AdsName::load_msg);
    SetScreen(ScreenType::ChestRoom);
    if (chestBG != nullptr) chestBG->SetActive(true);
    // Entering the room spends the keys, so canOpenChestRoom turns false and the same three keys
    // cannot open it again. The count is not tested here, that is the caller's part.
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
    // Outside variant 3 the vehicle screen is skipped, and CloseVehScreen is run directly because
    // it picks what comes next: a due hat offer or the win screen. Without an Ads_Manager the
    // method has already returned and the current screen stays.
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
    // SetActiveHat only turns a model on, so all of them go off first. Otherwise the hat of an
    // earlier offer would stand next to the new one.
    for (const Ref<GameObject>& model : hatsModels) {
        if (model) model->SetActive(false);
    }
    SetActiveHat(currentHatID);
    PlaceHatStage();
    // The next hat offer moves on along the unlock order.
    const CustomizationManager* outfits = GameManager::agent != nullptr ? GameManager::agent->customizationManager.get() : nullptr;
    const int order = outfits != nullptr ? static_cast<int>(outfits->hatsUnlockOrder.size()) : 0;
    const int step = PlayerPrefs::GetInt(SaveKeys::HAT_STEPS, 0) + 1;
    // With five hats in the order, a saved 3 becomes 4, and a saved 4 reaches 5 and wraps to 0.
    // When there is no order to follow, 0 is stored as well.
    PlayerPrefs::SetInt(SaveKeys::HAT_STEPS, step >= order ? 0 : step);
    if (OriginAdsRect::Instance != nullptr) OriginAdsRect::Instance->ShowAds_Portrait(AdsName::load_msg, 0.7f);
}

void UIManager::UnlockOfferHat() {
    if (hatOfferENV != nullptr) {
        Transform* second = hatOfferENV->transform().GetChild(1);
        if (second != nullptr && second->GetChild(0) != nullptr) second->GetChild(0)->gameObject().SetActive(true);
    }
    // Ownership and selection are saved before the delayed close, because CloseHatOffer reads
    // SELECTED_HAT to decide which hat stays on the runner.
    PlayerPrefs::SetInt(SaveKeys::Hat(currentHatID), 1);
    PlayerPrefs::SetInt(SaveKeys::HatDiscovered(currentHatID), 1);
    PlayerPrefs::SetInt(SaveKeys::SELECTED_HAT, currentHatID);
    AutoSave::CommitSoon();
    // The buttons disappear for the two seconds before the close, so they cannot be pressed again
    // while the unlocked hat is on view.
    if (hatOfferUI != nullptr && hatOfferUI->transform().GetChild(0) != nullptr) hatOfferUI->transform().GetChild(0)->gameObject().SetActive(false);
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
        // If hat 8 was offered and taken, the arguments are 8 and 0. If it was declined while hat
        // 7 is selected, they are 7 and 8.
        GameManager::agent->customizationManager->SetCharacterHat(selected, selected == currentHatID ? 0 : currentHatID, false);
    }
    // The keys are checked only now because the hat offer takes its turn before the chest room,
    // and both lead on to the win screen.
    if (canOpenChestRoom()) {
        EnableChestRoom();
    } else {
        SetScreen(ScreenType::Win);
    }
}

void UIManager::PlaceHatStage() {
    Camera* cam = camera ? camera.get() : Camera::top();
    if (hatOfferENV == nullptr || cam == nullptr) return;
    // The stage stands a few units in front of the camera, a little above the middle of the view, where
    // the offer's panel leaves the hat in sight between its title and its buttons; the hats sway to show
    // their sides.
    const Vector3 at = cam->ViewportToWorldPoint({0.5f, kHatStageHeight, kHatStageDistance});
    Transform& stage = hatOfferENV->transform();
    stage.SetPosition(at);
    // The direction runs from the stage to the camera, so the stage's forward axis points back at
    // the viewer. Position and rotation are world values and are set before the stage is attached
    // to the camera.
    stage.SetRotation(Quaternion::LookRotation(cam->transform().position() - at, cam->transform().up()));
    // It rides the camera, so a camera still easing after the finish does not leave the hat behind.
    stage.SetParent(&cam->transform(), true);
    if (Transform* hats = stage.GetChild(0)) {
        // Tweens aimed at the hats are called off first, since two sways at once would fight over
        // the same angles. The start angle is then set again, and each pass covers 70 degrees in 2
        // s, back and forth without end.
        Tweens::KillTarget(hats);
        hats->SetLocalEulerAngles({10.0f, -35.0f, 0.0f});
        TransformTweens::LocalRotate(*hats, {10.0f, 35.0f, 0.0f}, 2.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    }
}

void UIManager::SetActiveHat(int id) {
    // Hat ids map to the models from 6 upward: id 6 is model 0 and id 9 is model 3. An id below 6
    // or past the list shows nothing.
    const int k = id - 6;
    if (k >= 0 && k < static_cast<int>(hatsModels.size()) && hatsModels[static_cast<size_t>(k)] != nullptr) {
        hatsModels[static_cast<size_t>(k)]->SetActive(true);
    }
}

void UIManager::BurstGems(int amount) {
    if (amount <= 0) return;
    // A burst of fewer than six gems spaces them as six would be.
    const float step = 0.1f / static_cast<float>(std::max(amount / 6, 1));
    for (int i = 0; i < amount; ++i) {
        const Vector2 at = diamondsPoint != nullptr ? RandomPointIn(*diamondsPoint) : Input::screenSize() * 0.5f;
        CreateScreenDiamond(at, nullptr, static_cast<float>(i) * step);
    }
}

// Only notes the offer, so the level can go on undisturbed. CloseVehScreen tests the flag later,
// and ShowHatOffer uses the id.
void UIManager::ReportHatOffer(int hatID) {
    shouldShowHatOffer = true;
    currentHatID = hatID;
}

void UIManager::CreditGem() {
    // The stored balance is read afresh for each gem, because it can change during a shower, for
    // example by the excess that CollectGems stores while its gems are still flying. A cached
    // balance would overwrite that.
    const int gems = Mathf::SaturatingAdd(PlayerPrefs::GetInt(SaveKeys::GEMS, 0), 1);
    PlayerPrefs::SetInt(SaveKeys::GEMS, gems);
    Show(diamoundText, Format::Int(gems));
    ++collectedGems;
}

Vector2 UIManager::ScreenPointOf(const Vector3& worldPosition) const {
    const Camera* cam = camera ? camera.get() : Camera::top();
    // Without a camera the middle of the screen is used, so a gem, key or text still has a visible
    // place to start.
    if (cam == nullptr) return Input::screenSize() * 0.5f;
    const Vector3 p = cam->WorldToScreenPoint(worldPosition);
    return {p.x, p.y};
}

Vector2 UIManager::RandomPointIn(const RectTransform& area) const {
    const Rect r = area.screenRect();
    return {Random::Range(r.x, r.xMax()), Random::Range(r.y, r.yMax())};
}

int UIManager::TakeGem() {
    if (screenGems.empty()) return -1;
    GameObject* gem = screenGems.front().get();
    // The image leaves the pool before it is checked, so an unusable entry is dropped and cannot
    // come up again. The -1 result tells the caller to credit the gem directly, which keeps the
    // payout independent of how many images there are.
    screenGems.erase(screenGems.begin());
    const auto it = std::find(_allGems.begin(), _allGems.end(), gem);
    if (gem == nullptr || it == _allGems.end() || gem->GetComponent<RectTransform>() == nullptr) return -1;
    gem->SetActive(true);
    return static_cast<int>(it - _allGems.begin());
}

void UIManager::Launch(int gem, float delay) {
    // Counted at launch and not when the delay ends, so a gem still waiting for its turn is also
    // stored by OnDestroy if the scene goes.
    ++_gemsInFlight;
    GameObject* go = _allGems[static_cast<size_t>(gem)].get();
    const Vector2 to = diamondCounter != nullptr ? diamondCounter->position() : Vector2();
    // The image must already stand at its starting point, because both ends of the path are read
    // once, here. Halfway through the eased progress, a flight from x = 100 to x = 500 is at 300.
    _flights[static_cast<size_t>(gem)] = Flight{go->GetComponent<RectTransform>()->position(), to};
    // Small captures (this and an index) keep the tween's callbacks in place: a flight allocates nothing.
    Tweens::Value(0.0f, 1.0f, 0.65f,
                  [this, gem](float t) {
                      const Flight& f = _flights[static_cast<size_t>(gem)];
                      _allGems[static_cast<size_t>(gem)]->GetComponent<RectTransform>()->SetPosition(f.from + (f.to - f.from) * t);
                  })
        .SetEase(Ease::InOutQuad)
        .SetDelay(delay)
        .SetLink(go->handle())
        .OnComplete([this, gem] { Land(gem); });
}

void UIManager::Land(int gem) {
    // The gem passes from the in-flight count to the balance within this one call, so OnDestroy
    // cannot add it a second time. The image then joins the back of the pool, behind those that
    // have waited longer.
    --_gemsInFlight;
    CreditGem();
    GameObject* go = _allGems[static_cast<size_t>(gem)].get();
    go->SetActive(false);
    screenGems.push_back(go);
}

void UIManager::CreateScreenDiamond(const Vector3& worldPosition) {
    const int gem = TakeGem();
    if (gem < 0) {
        CreditGem();
        return;
    }
    // The position has to be set before Launch, which takes the image's current place as the start
    // of the flight.
    _allGems[static_cast<size_t>(gem)]->GetComponent<RectTransform>()->SetPosition(ScreenPointOf(worldPosition));
    Launch(gem, 0.0f);
}

void UIManager::CreateScreenDiamond(Vector2 screenPoint, Transform* /*parent*/, float delay) {
    const int gem = TakeGem();
    if (gem < 0) {
        CreditGem();
        return;
    }
    GameObject* go = _allGems[static_cast<size_t>(gem)].get();
    go->GetComponent<RectTransform>()->SetPosition(screenPoint);
    go->transform().SetLocalScale(Vector3::zero());
    // The growth is not delayed, only the flight is: the gems of a shower pop up together within
    // 0.2 s and then leave one after another.
    TransformTweens::Scale(go->transform(), 1.0f, 0.2f);
    Launch(gem, delay);
}

void UIManager::DisplayChallangeEnd() {
    SetCrossPromo(false);
    SetScreen(ScreenType::RaceChallange);
    if (_raceChallangeUI != nullptr) _raceChallangeUI->ProgressInChallange();
}

// The two overloads differ only in float and bool, so pass exactly one of those: an int or a
// double converts equally well to both and the call does not compile.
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
    // Recorded before the pool is looked at, so a text that finds no free label is still counted.
    lastScreenText = Format::Sub("+{0}", scoreMultiplier);
    lastScreenTextPosition = worldPosition;
    ++screenTextCount;
    const Vector2 screen = ScreenPointOf(worldPosition);
    if (feedbackPool.empty()) return;
    TextLabel* label = feedbackPool.front().get();
    feedbackPool.erase(feedbackPool.begin());
    if (label == nullptr) return;
    GameObject& go = label->gameObject();
    label->color.a = 1.0f;
    go.SetActive(true);
    label->text = lastScreenText;
    const float b = 1.0f;  // size factor
    if (auto* rect = go.GetComponent<RectTransform>()) rect->SetPosition(screen);
    Transform& t = go.transform();
    t.SetLocalScale(Vector3::zero());
    // Growth ends at 0.15 s, before the shrink runs from 0.2 s to 0.6 s, so the two do not pull at
    // the scale together. The rise ends at 0.4 s, and the fade, from 0.4 s to 0.8 s, ends last,
    // which is why it returns the label to the pool.
    TransformTweens::Scale(t, b, 0.15f);
    if (auto* rect = go.GetComponent<RectTransform>()) UITweens::AnchorPosY(*rect, rect->anchoredPosition.y + feedbackRise, 0.4f);
    // The label's reference alone (the screens' manager is the one published): a call that small is
    // kept without an allocation, and a text floats up with every pickup.
    UITweens::Fade(*label, 0.0f, 0.4f).SetDelay(0.4f * b).OnComplete([ref = Ref<TextLabel>(label)] {
        if (!ref || UIManager::agent == nullptr) return;
        UIManager::agent->feedbackPool.push_back(ref.get());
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
    SoundsManager::PlayIfAny(type == PowerUps::Slowmo ? "game_freeze" : "new_power");
    // A power-up taken again while its icon shows starts the icon over: the earlier pulse and drain
    // (whose end would hide the frame early) are called off.
    Tweens::KillTarget(frame);
    Tweens::KillTarget(icon);
    // A pulse stopped halfway leaves the frame enlarged. Without this reset the next pulse would
    // take 1.1 times that size as its goal, and the icon would grow with every repeat.
    frame->SetLocalScale(Vector3::one());
    TransformTweens::Scale(*frame, frame->localScale() * 1.1f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetTarget(frame);
    Ref<GameObject> frameRef(&frame->gameObject());
    Tweens::Value(1.0f, 0.0f, seconds, [ref = Ref<Image>(icon)](float v) {
        if (Image* image = ref.get()) image->fillAmount = v;  // the reference alone: kept without an allocation
    })
        .SetTarget(icon)
        .SetLink(icon->gameObject().handle())
        .OnComplete([frameRef] {
            if (frameRef) frameRef->SetActive(false);
        });
}

void UIManager::DisableIcons() {
    // Hides the frames without touching their tweens, which ShowPowerUpIcon calls off before it
    // shows the same icon again.
    for (const Ref<Image>& icon : powerUpIcons) {
        if (icon && icon->transform().parent() != nullptr) icon->transform().parent()->gameObject().SetActive(false);
    }
}

void UIManager::CollectGems() {
    // The flag is set before anything is paid, so a second press cannot pay the reward twice.
    if (collected) return;
    collected = true;
    if (collectButton != nullptr) collectButton->SetActive(false);
    if (nothxcollect != nullptr) nothxcollect->SetActive(false);
    const int total = totalGemsAmount;
    // A quarter of the reward flies, within 25 to 50 images: a total of 300 gives 75, cut to 50,
    // and the other 250 are stored directly. A total of 10 gives 25, but the loop stops at the 10
    // gems there are. The lower bound also keeps flying / 6 at 4 or more, so the divisions below
    // cannot hit zero.
    const int flying = std::clamp(total / 4, 25, 50);
    const float step = 0.12f / static_cast<float>(flying / 6);
    for (int i = 0; i < std::min(total, flying); ++i) {
        const Vector2 at = diamondsPoint != nullptr ? RandomPointIn(*diamondsPoint) : Input::screenSize() * 0.5f;
        CreateScreenDiamond(at, nullptr, static_cast<float>(i) * step);
    }
    if (total > flying) {
        // The gems beyond the shower are stored at once; the counter catches up as the shower lands.
        PlayerPrefs::SetInt(SaveKeys::GEMS, Mathf::SaturatingAdd(PlayerPrefs::GetInt(SaveKeys::GEMS, 0), total - flying));
        Show(diamoundText, Format::Int(PlayerPrefs::GetInt(SaveKeys::GEMS, 0)));
    }
    AutoSave::CommitSoon();  // a reward is never lost to a kill
    // Timed to outlast the shower: with 25 gems the step is 0.03 s, the last one lands at 0.72 +
    // 0.65 = 1.37 s and the panel opens at 1.5 s. With 50 gems the landing is at about 1.39 s and
    // the panel opens at 1.625 s.
    const float showProgression = (static_cast<float>(flying) * 0.12f - 1.0f) / static_cast<float>(flying / 6) + 1.0f;
    Tweens::DelayedCall(showProgression, [self = Ref<UIManager>(this)] {
        if (!self) return;
        if (self->gemRewardScreen != nullptr) self->gemRewardScreen->SetActive(false);
        if (self->characterProgressionScreen != nullptr) self->characterProgressionScreen->SetActive(true);
        self->UpdateCharacterProgression(1);
    }).SetLink(handle());
}

void UIManager::SetProgressionFill(float fraction) {
    if (characterSlider != nullptr) characterSlider->fillAmount = std::clamp(fraction, 0.0f, 1.0f);
    // The percentage is cut and not rounded, so 0.599 shows as 59%.
    Show(characterSliderPercentageText, Format::Sub("{0}%", static_cast<int>(fraction * 100.0f)));
}

void UIManager::UpdateCharacterProgression(int amount) {
    if (plus20Button != nullptr) plus20Button->SetActive(false);
    if (nothxplusButton != nullptr) nothxplusButton->SetActive(false);
    int owned = 0;
    // Only a stored 1 counts as owned, and ids 5 to 10 make six characters, hence the test for 6
    // below.
    for (int id = 5; id <= 10; ++id) owned += PlayerPrefs::GetInt(SaveKeys::Skin(id), 0) == 1 ? 1 : 0;
    if (owned == 6) {
        // Every character of the meter is owned: nothing to progress toward.
        if (characterSlider != nullptr && characterSlider->transform().parent() != nullptr) {
            characterSlider->transform().parent()->gameObject().SetActive(false);
        }
        if (characterSliderPercentageText != nullptr) characterSliderPercentageText->gameObject().SetActive(false);
        // Both buttons were hidden above, so the restart is what takes the player onward from
        // here.
        if (GameManager::agent != nullptr) GameManager::agent->Restart();
        return;
    }
    const int rate = std::max(characterRVRate, 1);
    const int steps = std::clamp(PlayerPrefs::GetInt(SaveKeys::PROGRESSION_STEPS, 0) + amount, 0, rate);
    // With the default rate of 5, a saved 4 plus 1 reaches 5: the saved count goes back to 0 and
    // the offer becomes due. The local steps stays at 5, so the meter still fills from 80% to 100%
    // before the offer appears.
    if (steps > 4) {
        PlayerPrefs::SetInt(SaveKeys::PROGRESSION_STEPS, 0);
        shouldShowOffer = true;
    } else {
        PlayerPrefs::SetInt(SaveKeys::PROGRESSION_STEPS, steps);
    }
    AutoSave::CommitSoon();
    // The animation covers the last step alone: at 3 of 5 steps it runs from 0.4 to 0.6. The rate
    // is at least 1, so there is no division by zero.
    const float from = static_cast<float>(steps - 1) / static_cast<float>(rate);
    const float to = static_cast<float>(steps) / static_cast<float>(rate);
    SetProgressionFill(from);
    Ref<UIManager> self(this);
    Tweens::Value(from, to, 0.75f, [self](float v) {
        if (self) self->SetProgressionFill(v);
    })
        .SetDelay(0.12f)
        .SetLink(handle())
        .OnComplete([self] {
            if (!self) return;
            // Decided when the fill has finished, so neither the offer nor the buttons cover the
            // moving meter.
            if (self->shouldShowOffer) {
                if (self->_shopBehaivour != nullptr) self->_shopBehaivour->DisplayCharacterOffer();
            } else {
                if (self->plus20Button != nullptr) self->plus20Button->SetActive(true);
                if (self->nothxplusButton != nullptr) self->nothxplusButton->SetActive(true);
            }
        });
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
    // The goal is a fixed scale of 5.5, not a multiple of the present one, and the pulse returns
    // to whatever size the text had when this was called.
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
    // The way back starts 2 s after the call and ends at 2.5 s. Until then isOpen turns further
    // presses away, so a second rise cannot disturb the notice.
    UITweens::AnchorPosY(*rect, 0.0f, 0.5f).SetDelay(2.0f).OnComplete([self] {
        if (self) self->isOpen = false;
    });
}
