/*
 * Follows a rewarded video from the request to the payout. A method of RewardedVideoManager asks
 * for an ad, the scripted SDK holds the callback, and the test answers it with a chosen result.
 * Payouts then show up in the saved preferences, in static flags of GameManager or in a Receivers
 * object that stands in for the shop, chest room, upgrades and character progress. The main test
 * runs a table of rewards against the possible outcomes, and the others cover repeated doubling,
 * the default placement and a manager replaced while a video is running.
 */
#include "ServicesFixture.h"
#include "flow/GameManager.h"
#include "flow/SaveKeys.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "services/Ads_Manager.h"
#include "services/RewardedVideoManager.h"
#include "services/TipsPanel.h"
#include "ui/UIManager.h"
#include <functional>

namespace {
// One object implements all four reward interfaces and counts the calls, so a payout sent to the
// wrong method shows up as a missing count. An unlockedId of -1 means that no character was
// unlocked.
struct Receivers final : ISkinShopRewards, IChestRoomRewards, IUpgradeRewards, ICharacterProgressRewards {
    int unlocks = 0, unlockedId = -1, keys = 0, speed = 0, score = 0, progress = 0;
    void TryToUnlock() override { ++unlocks; }
    void UnlockCharacterWithID(int id) override { unlockedId = id; }
    void AddKey() override { ++keys; }
    void ForceUpgradeSpeed() override { ++speed; }
    void ForceUpgradeScore() override { ++score; }
    void UpdateCharacterProgression(int amount) override { progress += amount; }
};

class RewardedVideoTest : public ServicesTest {
protected:
    Receivers receivers;
    RewardedVideoManager* videos = nullptr;
    UIManager* ui = nullptr;
    TipsPanel* tips = nullptr;

    void SetUp() override {
        ServicesTest::SetUp();
        // Static flags that a paid reward sets, so they must be cleared before a payout can be
        // recognised.
        GameManager::tj_skipLevel = false;
        GameManager::tj_isdoubleGold = false;
        Build([&] {
            GameObject::Create("Ads_Manager")->AddComponent<Ads_Manager>();
            ui = GameObject::Create("Canvas")->AddComponent<UIManager>();
            // The table relies on these numbers: 30 pending gems double to 60, and hat 7 is saved
            // under HAT_7.
            ui->totalGemsAmount = 30;
            ui->currentHatID = 7;
            videos = GameObject::Create("RewardedVideoManager")->AddComponent<RewardedVideoManager>();
            videos->shop = &receivers;
            videos->chestRoom = &receivers;
            videos->_upgradeManager = &receivers;
            videos->characterProgress = &receivers;
            GameObject* panel = GameObject::Create("TipsPanel");
            panel->AddComponent<RectTransform>();
            tips = panel->AddComponent<TipsPanel>();
            tips->group = panel->AddComponent<CanvasGroup>();
            tips->tips = GameObject::Create("tips", &panel->transform())->AddComponent<TextLabel>();
            tips->tips->text = "No video right now";
            tips->bg = &tips->tips->gameObject();
        });
        Frames(1);
    }
};

// A row links a reward type to its expected placement, the manager call that offers it and a check
// of the payout.
struct RewardCase {
    const char* name;
    REWARD_TYPE type;
    const char* placement;
    std::function<void(RewardedVideoManager&)> offer;
    // True once the reward has been paid; null where the receiver has nothing to show yet (the motorcycle).
    std::function<bool(const Receivers&)> paid;
};

// The checks assume an emptied store: skipping saves level 1 from 0, doubling saves 30 × 2 = 60
// gems, and the gem offer saves exactly 200.
const RewardCase kRewards[] = {
    {"skip level", REWARD_TYPE::Skip_Level, "pass_mfzs", [](RewardedVideoManager& m) { m.SkipLevel(); },
     [](const Receivers&) { return PlayerPrefs::GetInt(SaveKeys::LEVEL, 0) == 1 && GameManager::tj_skipLevel; }},
    {"double gems", REWARD_TYPE::End_Level_Winnings, "level_win_mfzs", [](RewardedVideoManager& m) { m.Collectx2(); },
     [](const Receivers&) { return PlayerPrefs::GetInt(SaveKeys::GEMS, 0) == 60 && GameManager::tj_isdoubleGold; }},
    {"character progress", REWARD_TYPE::Skin_Progression, "add_energy_mfzs", [](RewardedVideoManager& m) { m.AddSkinProgress(); },
     [](const Receivers& r) { return r.progress == 1; }},
    {"offer skin", REWARD_TYPE::Unlock_Skin, "mission_mfzs", [](RewardedVideoManager& m) { m.UnlockNewSkin(); },
     [](const Receivers& r) { return r.unlocks == 1; }},
    {"shop skin", REWARD_TYPE::Shop_Skin, "skin_mfzs", [](RewardedVideoManager& m) { m.UnlockCharacterWithID(4); },
     [](const Receivers& r) { return r.unlockedId == 4; }},
    {"200 gems", REWARD_TYPE::Shop_Money, "level_up_mfzs", [](RewardedVideoManager& m) { m.Get200Gems(); },
     [](const Receivers&) { return PlayerPrefs::GetInt(SaveKeys::GEMS, 0) == 200; }},
    {"speed upgrade", REWARD_TYPE::Upgrade_Speed, "fast_mfzs", [](RewardedVideoManager& m) { m.UpgradeSpeed(); },
     [](const Receivers& r) { return r.speed == 1; }},
    {"score upgrade", REWARD_TYPE::Upgrade_Stars, "gift_mfzs", [](RewardedVideoManager& m) { m.UpgradeScore(); },
     [](const Receivers& r) { return r.score == 1; }},
    {"keys", REWARD_TYPE::More_Keys, "box_mfzs", [](RewardedVideoManager& m) { m.RewardedVideoMoreKeys(); },
     [](const Receivers& r) { return r.keys == 1; }},
    {"hat", REWARD_TYPE::Unlock_Hat, "mission_mfzs", [](RewardedVideoManager& m) { m.UnlockOfferHat(); },
     [](const Receivers&) { return PlayerPrefs::GetInt("HAT_7", 0) == 1 && PlayerPrefs::GetInt(SaveKeys::SELECTED_HAT, 0) == 7; }},
    {"motorcycle", REWARD_TYPE::StartWithMoto, "buff_mfzs", [](RewardedVideoManager& m) { m.StartWithMoto(); }, nullptr},
};

// The SDK's outcomes: watched pays, anything else pays nothing and floats a tip.
enum class Outcome { Watched, ClosedEarly, FailedToLoad, NotReady };
}  // namespace

TEST_F(RewardedVideoTest, EachRewardAsksForItsPlacementAndPaysOnlyForAWatchedVideo) {
    for (const RewardCase& c : kRewards) {
        EXPECT_EQ(RewardPlacement(c.type), c.placement) << c.name;
        for (Outcome outcome : {Outcome::Watched, Outcome::ClosedEarly, Outcome::FailedToLoad, Outcome::NotReady}) {
            SCOPED_TRACE(std::string(c.name) + " outcome " + std::to_string(static_cast<int>(outcome)));
            // Every outcome starts from nothing paid, since a reward left from the previous
            // outcome would look like a payout for this one.
            store.DeleteAll();
            receivers = Receivers{};
            GameManager::tj_skipLevel = false;
            GameManager::tj_isdoubleGold = false;
            // Marks the level's gems as not yet paid out, so the doubled amount also reaches the
            // saved total.
            ui->collected = false;
            ui->totalGemsAmount = 30;
            tips->Hide();
            sdk.shown.clear();
            sdk.ready = outcome != Outcome::NotReady;

            c.offer(*videos);
            // The two upgrades check readiness before they ask. The other rewards send their
            // request even when the SDK is not ready and learn of it through the answer.
            const bool asksFirst = c.type == REWARD_TYPE::Upgrade_Speed || c.type == REWARD_TYPE::Upgrade_Stars;
            if (outcome == Outcome::NotReady && asksFirst) {
                EXPECT_TRUE(sdk.shown.empty()) << "an upgrade video that is not ready is never requested";
            } else {
                ASSERT_EQ(sdk.shown.size(), 1u);
                EXPECT_EQ(sdk.shown[0].placement, c.placement);
                // FailedToLoad and NotReady both end in AdNotAvailable; they differ in what
                // IsAdReady said beforehand.
                const int result = outcome == Outcome::Watched      ? IServiceSdk::AdWatched
                                   : outcome == Outcome::ClosedEarly ? IServiceSdk::AdClosedEarly
                                                                     : IServiceSdk::AdNotAvailable;
                sdk.Answer(result);
                // The second report must not pay again: keys would become 2 and the doubled gems
                // 120, and the exact comparisons would fail.
                sdk.Answer(result);  // an SDK that reports the same video twice
            }
            Frames(1);
            // The motorcycle row has no check, so for it the request and the tip are what is
            // tested.
            if (c.paid) {
                EXPECT_EQ(c.paid(receivers), outcome == Outcome::Watched);
            }
            EXPECT_EQ(tips->isShow, outcome != Outcome::Watched) << "a video that paid nothing says so";
            if (outcome == Outcome::ClosedEarly) {
                EXPECT_EQ(tips->tips->text, videos->closedEarlyTip);
            }
        }
        // The early-close tip has replaced the label's text, so the default is put back before the
        // next reward.
        tips->tips->text = "No video right now";
    }
}

TEST_F(RewardedVideoTest, TwoWatchedDoublingsQuadrupleThePendingGems) {
    ui->collected = true;  // already paid out: the doubling still counts for the screen
    videos->Collectx2();
    sdk.Answer(IServiceSdk::AdWatched);
    videos->Collectx2();
    sdk.Answer(IServiceSdk::AdWatched);
    // Doubling works on the current amount, not the original one: 30 becomes 60, then 120.
    EXPECT_EQ(ui->totalGemsAmount, 120);
}

TEST_F(RewardedVideoTest, OtherTypesAskForTheDefaultPlacement) {
    // End_Level_Winnings owns this placement; the other two types have none of their own and fall
    // back to it.
    for (REWARD_TYPE t : {REWARD_TYPE::DefaultRewardedVideo, REWARD_TYPE::none, REWARD_TYPE::End_Level_Winnings}) {
        int paid = 0;
        Ads_Manager::agent->ShowRewardedVideo(t, [&] { ++paid; });
        EXPECT_EQ(sdk.shown.back().placement, "level_win_mfzs");
        sdk.Answer(IServiceSdk::AdClosedEarly);
        EXPECT_EQ(paid, 0);
    }
}

TEST_F(RewardedVideoTest, ARewardArrivingAfterAReloadGoesToTheLiveManager) {
    videos->RewardedVideoMoreKeys();
    // The manager that asked is destroyed while its video is still unanswered, as happens when the
    // scene reloads.
    Object::Destroy(&videos->gameObject());
    Frames(1);
    Receivers fresh;
    Build([&] { GameObject::Create("RewardedVideoManager")->AddComponent<RewardedVideoManager>()->chestRoom = &fresh; });
    // The callback has to find the manager at the time of the answer; one bound to the old object
    // would touch a destroyed component.
    sdk.Answer(IServiceSdk::AdWatched);
    EXPECT_EQ(receivers.keys, 0);
    EXPECT_EQ(fresh.keys, 1);
}
