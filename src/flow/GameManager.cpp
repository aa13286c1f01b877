/*
 * Carries a level from its start to a win or loss and on to the reload. ReportGameStarted stores a
 * start time in tj_gameTime, Lost or Win turns it into a duration, and Restart reports and clears
 * it, so the value depends on that order. The saved level counts from 0, while the publisher is
 * told that number plus one. End screens and ads come from delayed calls, which check again that
 * their targets exist when they fire.
 */
#include "GameManager.h"
#include "LevelManager.h"
#include "SaveKeys.h"
#include "platform/math/Format.h"
#include "platform/math/Mathf.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/Services.h"
#include "platform/store/AutoSave.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "services/AdsName.h"
#include "services/Ads_Manager.h"
#include "services/OriginAdsRect.h"
#include "ui/SoundsManager.h"
#include "ui/UIManager.h"

namespace {
int SavedLevel() { return PlayerPrefs::GetInt(SaveKeys::LEVEL, 0); }

void ShowLoadMsgAd() {
    if (OriginAdsRect::Instance != nullptr) OriginAdsRect::Instance->ShowAds_Portrait(AdsName::load_msg, 0.7f);
}

// The agent is tested now and again when the delay ends, since it may be destroyed in between.
void ScheduleInterstitial() {
    if (Ads_Manager::agent == nullptr) return;
    Tweens::DelayedCall(GameManager::kInterstitialDelay, [] {
        if (Ads_Manager::agent != nullptr) Ads_Manager::agent->ShowInterstitial();
    });
}
}  // namespace

void GameManager::Awake() {
    if (agent != nullptr && agent != this) Object::Destroy(agent);
    agent = this;
}

void GameManager::OnDestroy() {
    // Leaves a newer manager's registration alone when a replaced one is destroyed.
    if (agent == this) agent = nullptr;
}

void GameManager::Start() {
    if (UIManager::agent != nullptr) UIManager::agent->SetHighScore(PlayerPrefs::GetInt(SaveKeys::HS, 0));
}

void GameManager::SetScore(int value) {
    _score = value;
    if (UIManager::agent != nullptr) UIManager::agent->UpdateScoreText(value);
}

int GameManager::Gems() const { return PlayerPrefs::GetInt(SaveKeys::GEMS, 0); }

bool GameManager::SpendGems(int amount) {
    const int balance = PlayerPrefs::GetInt(SaveKeys::GEMS, 0);
    // A balance equal to the price is enough: 50 gems pay for 50 and leave 0. A refusal changes
    // nothing.
    if (balance < amount) return false;
    const int left = Mathf::SaturatingSubtract(balance, amount);
    // With a UI the new balance is handed to UpdateGemText alone; it is written here only when
    // there is no UI.
    if (UIManager::agent != nullptr) {
        UIManager::agent->UpdateGemText(left);
    } else {
        PlayerPrefs::SetInt(SaveKeys::GEMS, left);
    }
    AutoSave::CommitSoon();  // a purchase is never lost to a kill
    return true;
}

void GameManager::Lost() {
    ScheduleInterstitial();
    const int level = SavedLevel();
    tj_resultFinish = "0";
    // Start time becomes duration: started at 12.5 and lost at 72.5 leaves 60. A second pass in
    // the same level would subtract the duration instead.
    tj_gameTime = Time::realtimeSinceStartup() - tj_gameTime;
    isGameOver = true;
    lost = true;
    SoundsManager::PlayIfAny("level_fail");
    Tweens::DelayedCall(kEndScreenDelay, [] {
        if (UIManager::agent != nullptr) UIManager::agent->SetScreen(ScreenType::Lose);
        ShowLoadMsgAd();
    });
    Services::Publisher().LevelFailed(static_cast<int64_t>(level) + 1, [] {});
    AutoSave::CommitSoon();
}

void GameManager::Win(float /*score*/, int gemReward) {
    // Read before LEVEL is raised below, because the report and the delayed continuation both
    // concern the level just won.
    const int levelWon = SavedLevel();
    tj_resultFinish = "1";
    SoundsManager::PlayIfAny("level_win");
    tj_gameTime = Time::realtimeSinceStartup() - tj_gameTime;
    // The manager may be gone when the delay ends; the reference then tests false and no screen is
    // chosen.
    Ref<GameManager> self(this);
    Tweens::DelayedCall(kEndScreenDelay, [self, levelWon] {
        if (self) self->WinContinuation(levelWon);
    });
    ScheduleInterstitial();
    Services::Publisher().LevelCompleted(static_cast<int64_t>(levelWon) + 1, [] {});
    // Stored now rather than in the continuation, so the win counts even if the delayed call is
    // cancelled.
    PlayerPrefs::SetInt(SaveKeys::LEVEL, levelWon + 1);
    if (UIManager::agent != nullptr) UIManager::agent->DisplayScoreSequence(_score, gemReward);
    AutoSave::CommitSoon();  // the won level reaches the disk at the end of this frame
}

void GameManager::WinContinuation(int levelWon) {
    ShowLoadMsgAd();
    UIManager* ui = UIManager::agent;
    if (ui == nullptr) return;
    if (ui->shouldShowHatOffer) {
        // Level 1, the second by the zero-based count, shows the vehicle unlock whether or not a
        // hat offer is due. On other levels the hat offer goes before the chest room, and the
        // plain win screen is the last resort.
        if (levelWon == 1) {
            ui->ShowUnlockedVehScreen();
        } else {
            ui->ShowHatOffer();
        }
    } else if (levelWon == 1) {
        ui->ShowUnlockedVehScreen();
    } else if (ui->canOpenChestRoom()) {
        ui->EnableChestRoom();
    } else {
        ui->SetScreen(ScreenType::Win);
    }
}

void GameManager::RaceFinish() {
    // A challenge ends here without reaching Win, so it neither raises the saved level nor reports
    // a completed one.
    if (LevelManager::isRaceChallange) {
        if (UIManager::agent != nullptr) UIManager::agent->DisplayChallangeEnd();
        return;
    }
    // Win ignores its first argument; 300 is the gem reward passed on to the score sequence.
    Win(260.0f, 300);
}

void GameManager::EnableFinishObjects() {
    if (levelManager != nullptr) levelManager->EnableFinishObjects();
}

void GameManager::ReportGameStarted() {
    const int level = SavedLevel();
    Services::Publisher().LevelStarted(static_cast<int64_t>(level) + 1);
    // Stamped with real time, the same clock that Lost and Win subtract from.
    tj_gameTime = Time::realtimeSinceStartup();
}

void GameManager::PlayPlaqueAds(const std::string& place) {
    const int level = SavedLevel();
    IServiceSdk& sdk = Services::ServiceSdk();
    if (sdk.IsAdScheduled(place, level + 1)) sdk.ShowAd(place);
}

void GameManager::Restart() {
    // Comes first so that end screens and interstitials still waiting on a delay cannot fire after
    // the reload.
    Tweens::KillAll();
    // Must be sent before the resets below, which wipe the values it reports.
    Services::ServiceSdk().CustomEvent("self_inGame", {
                                                          {"level", Format::Int(SavedLevel() - 1)},
                                                          {"time", Format::General(tj_gameTime)},
                                                          {"doubleGold", tj_isdoubleGold ? "1" : "0"},
                                                          {"result", tj_resultFinish},
                                                          {"skip", tj_skipLevel ? "1" : "0"},
                                                      });
    tj_gameTime = 0.0f;
    tj_isdoubleGold = false;
    tj_resultFinish = "0";
    tj_skipLevel = false;
    if (OriginAdsRect::Instance != nullptr) OriginAdsRect::Instance->HideAds(AdsName::load_msg);
    // Single mode reloads the active scene and drops scenes that were added beside it.
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex, LoadSceneMode::Single);
}
