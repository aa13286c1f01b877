#include "flow/SaveKeys.h"
#include "meta/ChestRewards.h"
#include "meta/ChestRoomController.h"
#include "meta/Lootbox.h"
#include "platform/anim/Animator.h"
#include "platform/math/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "support/GameHarness.h"
#include "ui/UIManager.h"
#include <numeric>
#include <set>

namespace {

using Reward = ChestRoomController::RewardEnum;

// The main game scene with the chest room entered as a win with three keys enters it.
class ChestRoomTest : public GameTest {
protected:
    ChestRoomController* room = nullptr;

    void Enter(uint64_t seed = 7) {
        BootToMainMenu();
        Random::InitState(seed);
        store.SetInt(SaveKeys::KEYS_COUNT, 3);
        UIManager::agent->EnableChestRoom();
        Frames(1);
        room = ChestRoomController::ins();
        ASSERT_NE(room, nullptr);
        ASSERT_EQ(room->LootboxRewards.size(), 9u);
    }
    // The reward that the shuffle put in box `b`.
    const ChestRoomController::MultiDimensionalRewards& In(int b) const {
        for (const auto& r : room->LootboxRewards) {
            if (r.lootboxId == b) return r;
        }
        ADD_FAILURE() << "no reward in box " << b;
        return room->LootboxRewards.front();
    }
    int BestBox() const { return room->LootboxRewards[ChestRoomController::kBestRewardSlot].lootboxId; }
    // A touch on box b, as the player opens it.
    void Touch(int b) const { room->lootboxContainers[static_cast<size_t>(b)]->gameObject().GetComponent<Button>()->Click(); }
    Lootbox& Box(int b) const { return *room->lootboxContainers[static_cast<size_t>(b)]->GetChild(0)->gameObject().GetComponent<Lootbox>(); }
    bool OpenedMark(int b) const { return room->lootboxContainers[static_cast<size_t>(b)]->parent()->GetChild(1)->gameObject().activeSelf(); }
    int Gems() const { return store.GetInt(SaveKeys::GEMS); }
    // The first boxes in order that do not hold the best reward.
    std::vector<int> GemBoxes(int n) const {
        std::vector<int> out;
        for (int b = 0; b < 9 && static_cast<int>(out.size()) < n; ++b) {
            if (b != BestBox()) out.push_back(b);
        }
        return out;
    }
    // The video button shows only with the no-more-keys notice.
    void PressMoreKeys() {
        GameObject* button = World::Get().Find("moreKeysButton");
        ASSERT_NE(button, nullptr) << "the more-keys video is not on screen";
        button->GetComponent<Button>()->Click();
        Seconds(4.0f);  // the video plays out
    }
};

// Three keys open three boxes of the player's choice; each pays its gems and shows them, and the keys
// count down to 0; then no box opens and the no-more-keys notice shows.
TEST_F(ChestRoomTest, ThreeKeysOpenThreeBoxesAndCountDownToZero) {
    Enter();
    EXPECT_EQ(store.GetInt(SaveKeys::KEYS_COUNT), 0) << "the saved keys are spent on entering";
    EXPECT_EQ(room->keyCountText->text, "3");
    for (int b = 0; b < 9; ++b) EXPECT_EQ(room->lootboxContainers[static_cast<size_t>(b)]->childCount(), 1) << b;

    const std::vector<int> boxes = GemBoxes(4);
    int gems = 0;
    const char* const keysLeft[] = {"2", "1", "0"};
    for (int k = 0; k < 3; ++k) {
        const int b = boxes[static_cast<size_t>(k)];
        Touch(b);
        Touch(b);  // an opened box takes no second key
        gems += In(b).rewardAmount;
        EXPECT_EQ(Gems(), gems) << "box " << b;
        EXPECT_EQ(room->keyCountText->text, keysLeft[k]);
        EXPECT_TRUE(OpenedMark(b));
        EXPECT_EQ(Box(b).rewardText->text, std::to_string(In(b).rewardAmount));
        EXPECT_TRUE(Box(b).GetComponent<Animator>()->IsInState("Loot Box Open"));
    }
    EXPECT_EQ(room->keyCount, 0);
    EXPECT_TRUE(room->noMoreKeyLabel->activeSelf());
    Touch(boxes[3]);
    EXPECT_EQ(Gems(), gems) << "no key, no box";
    EXPECT_FALSE(OpenedMark(boxes[3]));
    EXPECT_EQ(room->openedLootboxCount, 3);
    Seconds(3.0f);
    EXPECT_EQ(UIManager::agent->currentScreen, ScreenType::ChestRoom) << "with boxes left the room stays";
    // The open animation has run: the reward shows at full size.
    EXPECT_NEAR(Box(boxes[0]).rewardImage->transform().localScale().x, 1.0f, 1e-3f);
}

// The shuffle is a permutation drawn from the game's seeded random numbers: one seed always hides the
// best reward in the same box, other seeds in others.
TEST_F(ChestRoomTest, TheSeedDecidesWhichBoxHoldsTheBestReward) {
    std::set<int> boxes;
    for (const uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        int first = -1;
        for (int again = 0; again < 2; ++again) {
            TearDown();
            SetUp();
            Enter(seed);
            std::set<int> ids;
            for (const auto& r : room->LootboxRewards) ids.insert(r.lootboxId);
            EXPECT_EQ(ids.size(), 9u);
            EXPECT_EQ(*ids.begin(), 0);
            EXPECT_EQ(*ids.rbegin(), 8);
            if (again == 0) first = BestBox();
            EXPECT_EQ(BestBox(), first) << "seed " << seed;
        }
        boxes.insert(first);
    }
    EXPECT_GE(boxes.size(), 4u);
}

// The best reward is the first candidate skin the player does not own; opening it owns and wears it.
// With every candidate owned the preview hides and the box pays gems, leaving the worn skin alone.
TEST_F(ChestRoomTest, TheBestRewardIsTheFirstSkinNotOwnedOrGemsWhenAllAre) {
    const std::vector<int> skins = ChestRewards{}.bestRewardSkins;
    ASSERT_GE(skins.size(), 4u);
    struct Case {
        const char* what;
        int owned;  // the first `owned` candidates are owned
        Reward type;
        int amount;
    };
    const Case cases[] = {
        {"nothing owned", 0, Reward::BestReward, skins[0]},
        {"three owned", 3, Reward::BestReward, skins[3]},
        {"every candidate owned", static_cast<int>(skins.size()), Reward::Money, ChestRewards{}.allSkinsOwnedGems},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        for (int i = 0; i < c.owned; ++i) store.SetInt(SaveKeys::Skin(skins[static_cast<size_t>(i)]), 1);
        store.SetInt(SaveKeys::SELECTED_SKIN, 0);
        Enter();
        const auto& best = room->LootboxRewards[ChestRoomController::kBestRewardSlot];
        EXPECT_EQ(best.rewardType, c.type) << c.what;
        EXPECT_EQ(best.rewardAmount, c.amount) << c.what;
        EXPECT_EQ(room->bestRewardIcon->transform().parent()->gameObject().activeSelf(), c.type == Reward::BestReward) << c.what;

        Touch(BestBox());
        if (c.type == Reward::BestReward) {
            EXPECT_EQ(store.GetInt(SaveKeys::Skin(c.amount)), 1) << c.what;
            EXPECT_EQ(store.GetInt(SaveKeys::SELECTED_SKIN), c.amount) << c.what;
            EXPECT_EQ(Gems(), 0) << c.what;
            EXPECT_FALSE(Box(BestBox()).rewardText->gameObject().activeSelf()) << c.what;
        } else {
            EXPECT_EQ(store.GetInt(SaveKeys::SELECTED_SKIN), 0) << c.what << ": the worn skin stays";
            EXPECT_EQ(Gems(), c.amount) << c.what;
            EXPECT_EQ(Box(BestBox()).rewardText->text, std::to_string(c.amount)) << c.what;
        }
    }
}

// Videos for more keys: each gives three and hides the notice. Once all nine boxes are open the room
// closes by itself 2 s later and the win screen follows, also when a room set to start with a key count
// that is no multiple of three is left with keys over.
TEST_F(ChestRoomTest, AllNineOpenedClosesTheRoom) {
    struct Case {
        int startKeys;
        int videos;
        int keysLeft;
    };
    for (const Case c : {Case{3, 2, 0}, Case{4, 2, 1}}) {
        TearDown();
        SetUp();
        Enter();
        room->keyCount = c.startKeys;
        int gems = 0;
        int videos = 0;
        for (int b = 0; b < 9; ++b) {
            if (room->keyCount == 0) {
                EXPECT_TRUE(room->noMoreKeyLabel->activeSelf());
                PressMoreKeys();
                ++videos;
                EXPECT_EQ(room->keyCount, 3);
                EXPECT_FALSE(room->noMoreKeyLabel->activeSelf());
            }
            Touch(b);
            if (In(b).rewardType == Reward::Money) gems += In(b).rewardAmount;
        }
        EXPECT_EQ(videos, c.videos) << c.startKeys;
        EXPECT_EQ(room->openedLootboxCount, 9);
        EXPECT_EQ(room->keyCount, c.keysLeft);
        EXPECT_EQ(Gems(), gems);
        EXPECT_FALSE(room->noMoreKeyLabel->activeSelf());
        Seconds(1.9f);
        EXPECT_EQ(UIManager::agent->currentScreen, ScreenType::ChestRoom) << c.startKeys;
        Seconds(0.2f);
        EXPECT_EQ(UIManager::agent->currentScreen, ScreenType::Win) << c.startKeys;
    }
}

// However many keys are picked up, at most three are saved; a count beyond that from an old save comes
// back to three with the next key.
TEST_F(ChestRoomTest, SavedKeysNeverExceedThree) {
    struct Case {
        int saved;
        int pickups;
        int expected;
    };
    const Case cases[] = {{0, 1, 1}, {0, 3, 3}, {0, 5, 3}, {2, 4, 3}, {7, 1, 3}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        BootToMainMenu();
        store.SetInt(SaveKeys::KEYS_COUNT, c.saved);
        for (int i = 0; i < c.pickups; ++i) {
            UIManager::agent->AddKey(Vector3::zero());
            EXPECT_LE(store.GetInt(SaveKeys::KEYS_COUNT), 3);
        }
        EXPECT_EQ(store.GetInt(SaveKeys::KEYS_COUNT), c.expected) << c.saved << " + " << c.pickups;
        EXPECT_EQ(UIManager::agent->canOpenChestRoom(), c.expected == 3);
    }
}

// A room that is reset after its rewards were claimed is a fresh room: nine closed boxes, new shuffle.
TEST_F(ChestRoomTest, ClaimingRewardsResetsTheRoom) {
    Enter();
    for (int b = 0; b < 3; ++b) Touch(b);
    room->ClaimRewards();
    Seconds(0.6f);
    EXPECT_TRUE(room->selectedRewardIds.empty());
    EXPECT_EQ(room->openedLootboxCount, 0);
    for (int b = 0; b < 9; ++b) {
        EXPECT_EQ(room->lootboxContainers[static_cast<size_t>(b)]->childCount(), 1) << b;
        EXPECT_FALSE(OpenedMark(b)) << b;
        EXPECT_EQ(Box(b).rewardText->text, "") << b;
    }
    room->AddKey();
    const int before = Gems();
    Touch(0);
    EXPECT_EQ(room->openedLootboxCount, 1) << "a claimed room opens again";
    EXPECT_GE(Gems(), before);
}

}  // namespace
