/*
 * Draws the race board from the saved step count and moves it one step on after a win.
 * GetChallangeData must run before a step-up, so ProgressInChallange calls it when Start has not
 * yet done so. The step-up saves the new count first, and the tick's tween then leads to either
 * PayAndClimb or DisplayVictoryScreen. The tween callbacks hold a Ref to the board and test it,
 * because the board may be gone by the time they run.
 */
#include "RaceChallangeUI.h"
#include "UIManager.h"
#include "flow/LevelManager.h"
#include "flow/SaveKeys.h"
#include "platform/scene/TransformTweens.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITweens.h"

namespace {
// Played one after another, tick, delay and climb take 0.5 + 0.2 + 0.85 = 1.55 s before the next
// button starts to pop in.
constexpr float kTickPopTime = 0.5f;
constexpr float kClimbDelay = 0.2f;
constexpr float kClimbTime = 0.85f;
constexpr float kNextPopTime = 0.85f;

void Show(GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}
// An index outside the list gives null, which Show ignores, so a shorter list in the scene is
// simply skipped.
GameObject* At(const std::vector<GameObject*>& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : nullptr;
}
}  // namespace

void RaceChallangeUI::Start() {
    if (!built) GetChallangeData();
}

// The prize is read here and kept in challangeReward, which the victory panel later shows and
// unlocks.
void RaceChallangeUI::GetChallangeData() {
    built = true;
    if (_costumizsationsShop != nullptr) challangeReward = _costumizsationsShop->GetCurrentReward();
    if (bestRewardIcon != nullptr) bestRewardIcon->sprite = challangeReward.rewardIcon;
    const int s = PlayerPrefs::GetInt(SaveKeys::RACE_STEPS, 0);
    // With s = 3 the ticks 0 to 2 show, the others are hidden, and medal 0 goes with tick 2.
    // Medals are only hidden here, never shown again.
    for (int i = 0; i < static_cast<int>(checkmarks.size()); ++i) {
        Show(checkmarks[static_cast<size_t>(i)], i < s);
        if (i < s && i >= 2) Show(At(medals, i - 2), false);
    }
    if (placeholder != nullptr) {
        if (auto* rect = placeholder->GetComponent<RectTransform>()) rect->anchoredPosition.y = StageY(s);
    }
    // A finished challenge has nothing left to start.
    if (s >= kStages) Show(startButton, false);
}

void RaceChallangeUI::ProgressInChallange() {
    if (progressed) return;
    // Shown and stepped up in the same frame: the board is built from the steps won before this race.
    if (!built) GetChallangeData();
    Show(startButton, false);
    progressed = true;
    // The count of steps won is also the index of the next tick: s = 2 pops tick 2, hides medal 0
    // and saves 3.
    const int s = PlayerPrefs::GetInt(SaveKeys::RACE_STEPS, 0);
    GameObject* tick = At(checkmarks, s);
    if (tick == nullptr) return;  // every step is already won
    tick->SetActive(true);
    if (s > 1) Show(At(medals, s - 2), false);
    tick->transform().SetLocalScale(Vector3::zero());
    // Saved before the tween starts, so the count does not depend on the animation finishing.
    PlayerPrefs::SetInt(SaveKeys::RACE_STEPS, s + 1);
    const Ref<RaceChallangeUI> self(this);
    const int n = s + 1;
    TransformTweens::Scale(tick->transform(), 1.0f, kTickPopTime)
        .SetEase(Ease::OutBack)
        .SetLink(gameObject().handle())
        .OnComplete([self, n] {
            if (!self) return;
            // The fifth win has no entry in _gemRewards, so it must branch off here.
            if (n > 4) {
                self->DisplayVictoryScreen();
            } else {
                self->PayAndClimb(n);
            }
        });
}

// n is the new step count and must be 1 to 4, as it indexes _gemRewards unchecked: n = 3 pays 200
// gems and climbs to stage 3.
void RaceChallangeUI::PayAndClimb(int n) {
    if (UIManager::agent != nullptr) UIManager::agent->BurstGems(_gemRewards[static_cast<size_t>(n - 1)]);
    auto* rect = placeholder != nullptr ? placeholder->GetComponent<RectTransform>() : nullptr;
    if (rect == nullptr) return;
    const Ref<RaceChallangeUI> self(this);
    UITweens::AnchorPosY(*rect, StageY(n), kClimbTime)
        .SetDelay(kClimbDelay)
        .SetEase(Ease::OutBack)
        .SetLink(gameObject().handle())
        .OnComplete([self] {
            if (!self || self->nextButton == nullptr) return;
            Transform& t = self->nextButton->transform();
            // The button's own scale is read before it is set to zero, so the pop ends at the size
            // the scene gave it.
            const Vector3 former = t.localScale();
            self->nextButton->SetActive(true);
            t.SetLocalScale(Vector3::zero());
            TransformTweens::Scale(t, former, kNextPopTime).SetEase(Ease::OutBack).SetLink(self->gameObject().handle());
        });
}

void RaceChallangeUI::DisplayVictoryScreen() {
    if (victoryScreenReward != nullptr) victoryScreenReward->sprite = challangeReward.rewardIcon;
    Show(mainWindow, false);
    Show(vicotryWindow, true);
    if (_costumizsationsShop != nullptr) _costumizsationsShop->UnlockItem(challangeReward.rewardType, challangeReward.rewardID, true);
    // The challenge is over: the next scene plays the ordinary level of "LEVEL" again. Turned off here
    // rather than by the panel's control, so a game closed on the panel does not come back to a race.
    PlayerPrefs::SetInt(SaveKeys::IS_RACE_CHALLANGE, 0);
    // The saved key alone would leave the running game in race mode, so the static flag is cleared
    // with it.
    LevelManager::isRaceChallange = false;
}

// A stage that is missing or has no RectTransform gives height 0.
float RaceChallangeUI::StageY(int stage) const {
    const GameObject* go = At(raceStages, stage);
    const auto* rect = go != nullptr ? go->GetComponent<RectTransform>() : nullptr;
    return rect != nullptr ? rect->anchoredPosition.y : 0.0f;
}
