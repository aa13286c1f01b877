/*
 * Checks what speed and score upgrades cost and what a press on their buttons does: pay with gems,
 * ask for a video when gems are short, or do nothing at the top speed level. The price formula is
 * tested alone. The other tests put gems and levels in the store, start the game and call the
 * upgrade manager, then compare the store, the labels and the logged ad requests. The stored
 * values must be there before the scene starts, because the buttons are priced from them.
 */
#include "flow/SaveKeys.h"
#include "meta/UpgradeManager.h"
#include "platform/ui/TextLabel.h"
#include "support/GameHarness.h"
#include "ui/UIManager.h"
#include <climits>

namespace {

TEST(UpgradePrice, FollowsTenPercentPerLevelInSinglePrecision) {
    struct Case {
        int level;
        int price;
    };
    // Level 1 is a flat 50. From level 2 on the prices fit 50 × 1.1^level with the fraction
    // dropped: 60.5 gives 60, and level 10's 129.7 gives 129. Level 184 is a multiple of 128, the
    // spacing of floats of that size, so a calculation in double need not land on it. Level 185
    // would pass INT_MAX and is held there.
    const Case cases[] = {{1, 50},  {2, 60},   {3, 66},   {4, 73},          {5, 80},          {10, 129},
                          {20, 336}, {30, 872}, {39, 2057}, {184, 2066455040}, {185, INT_MAX}, {INT_MAX, INT_MAX}};
    for (const Case& c : cases) EXPECT_EQ(UpgradeManager::CalculateNewPrice(c.level), c.price) << "level " << c.level;
}

// The main game scene's upgrade buttons on the main menu, with the ad facade of the first scene so the
// video offers reach the service SDK.
class UpgradeTest : public GameTest {
protected:
    UpgradeManager* upgrades = nullptr;

    // A level of 0 stores nothing, which leaves that upgrade at the game's own default, level 1.
    void Open(int gems, int speedLevel = 0, int scoreLevel = 0) {
        store.SetInt(SaveKeys::GEMS, gems);
        if (speedLevel > 0) store.SetInt(SaveKeys::SPEED_LVL, speedLevel);
        if (scoreLevel > 0) store.SetInt(SaveKeys::SCORE_LVL, scoreLevel);
        BootToMainMenu();
        upgrades = World::Get().FindObjectOfType<UpgradeManager>();
        ASSERT_NE(upgrades, nullptr);
        // Drops what was logged during the start, so that only requests made by the test's presses
        // are counted.
        log.ClearRecent();
    }
    // Looks at the whole chain of parents, so a part that is active itself but sits under a hidden
    // parent counts as not shown; so does a null pointer.
    static bool Shown(const GameObject* go) { return go != nullptr && go->activeInHierarchy(); }
    static bool PriceShown(const TextLabel* price) { return price != nullptr && price->gameObject().activeInHierarchy(); }
    // Counts the logged ad requests whose placement attribute matches, so a request made for the
    // other button is left out.
    int VideosAsked(const std::string& placement) const {
        int n = 0;
        for (const LoggedEvent& e : Events("ad.show")) {
            for (const auto& [key, value] : e.attributes) n += key == "placement" && value == placement ? 1 : 0;
        }
        return n;
    }
    int Gems() const { return store.GetInt(SaveKeys::GEMS); }
};

TEST_F(UpgradeTest, AFreshGameShowsLevelOneAndPricesOfFifty) {
    Open(0);
    // The price texts are filled in even though the labels are hidden further down, where the
    // video parts take their place.
    EXPECT_EQ(upgrades->speedPrice->text, "50<sprite=0>");
    EXPECT_EQ(upgrades->scorePrice->text, "50<sprite=0>");
    EXPECT_EQ(upgrades->speedLevel->text, "等级 1");
    EXPECT_EQ(upgrades->scoreLevel->text, "+1");
    // No gems: both buttons offer the video.
    EXPECT_TRUE(Shown(upgrades->speedRV));
    EXPECT_TRUE(Shown(upgrades->scoreRV));
    EXPECT_FALSE(PriceShown(upgrades->speedPrice));
    EXPECT_FALSE(PriceShown(upgrades->scorePrice));
}

// Each press on either button: pay and move up, or (short of gems) ask for the video and spend nothing.
TEST_F(UpgradeTest, PressingBuysWithGemsOrAsksForTheVideo) {
    struct Case {
        const char* what;
        bool speed;
        int gems, level;
        // The state after the press depends on the gems left. Paying 50 from 50 leaves 0 against a
        // next price of 60, so the video part shows; 871 left against 142 keeps the price on show.
        int gemsAfter, levelAfter;
        const char* priceAfter;
        const char* levelText;
        int videos;
        bool videoPartAfter;
    };
    const Case cases[] = {
        {"speed with exactly the price", true, 50, 1, 0, 2, "60<sprite=0>", "等级 2", 0, true},
        {"speed with plenty", true, 1000, 10, 871, 11, "142<sprite=0>", "等级 11", 0, false},
        {"speed one gem short", true, 49, 1, 49, 1, "50<sprite=0>", "等级 1", 1, true},
        {"speed from 39 reaches the top", true, 5000, 39, 5000 - 2057, 40, "满级", "等级 40", 0, false},
        {"speed at the top", true, 5000, 40, 5000, 40, "满级", "等级 40", 0, false},
        {"speed at the top, no gems", true, 0, 40, 0, 40, "满级", "等级 40", 0, false},
        {"score with exactly the price", false, 60, 2, 0, 3, "66<sprite=0>", "+3", 0, true},
        {"score one gem short", false, 65, 3, 65, 3, "66<sprite=0>", "+3", 1, true},
        {"score has no cap", false, 100000, 40, 100000 - 2262, 41, "2489<sprite=0>", "+41", 0, false},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once, so each row first takes that game down and
        // starts another with its own stored values.
        TearDown();
        SetUp();
        Open(c.gems, c.speed ? c.level : 0, c.speed ? 0 : c.level);
        if (c.speed) {
            upgrades->UpgradeSpeed();
        } else {
            upgrades->UpgradeScore();
        }
        Frames(1);
        EXPECT_EQ(Gems(), c.gemsAfter) << c.what;
        EXPECT_EQ(store.GetInt(c.speed ? SaveKeys::SPEED_LVL : SaveKeys::SCORE_LVL, 1), c.levelAfter) << c.what;
        EXPECT_EQ((c.speed ? upgrades->speedPrice : upgrades->scorePrice)->text, c.priceAfter) << c.what;
        EXPECT_EQ((c.speed ? upgrades->speedLevel : upgrades->scoreLevel)->text, c.levelText) << c.what;
        EXPECT_EQ(VideosAsked(c.speed ? "fast_mfzs" : "gift_mfzs"), c.videos) << c.what;
        EXPECT_EQ(Shown(c.speed ? upgrades->speedRV : upgrades->scoreRV), c.videoPartAfter) << c.what;
        // Exactly one of the two parts may show: the price or the video offer. At the top level it
        // is the price label, with its caption.
        EXPECT_EQ(PriceShown(c.speed ? upgrades->speedPrice : upgrades->scorePrice), !c.videoPartAfter) << c.what;
    }
}

// A video watched to the end grants the level for free; one closed early grants nothing.
TEST_F(UpgradeTest, AWatchedVideoGrantsTheLevelWithoutSpendingGems) {
    for (const bool watched : {true, false}) {
        TearDown();
        SetUp();
        // Chosen before the game opens, so both videos requested below end this way.
        serviceSdk.defaultPlacement.result = watched ? IServiceSdk::AdWatched : IServiceSdk::AdClosedEarly;
        // 30 gems are below the first price of 50, so both presses go to the video instead of
        // paying.
        Open(30);
        upgrades->UpgradeSpeed();
        upgrades->UpgradeScore();
        // Gives the videos time to end, since the level is granted only after one has been
        // watched.
        Seconds(10.0f);
        EXPECT_EQ(Gems(), 30) << watched;
        EXPECT_EQ(store.GetInt(SaveKeys::SPEED_LVL, 1), watched ? 2 : 1) << watched;
        EXPECT_EQ(store.GetInt(SaveKeys::SCORE_LVL, 1), watched ? 2 : 1) << watched;
        EXPECT_EQ(upgrades->speedLevel->text, watched ? "等级 2" : "等级 1") << watched;
        EXPECT_EQ(upgrades->scorePrice->text, watched ? "60<sprite=0>" : "50<sprite=0>") << watched;
    }
}

// A press in the scene's very first frame, before the buttons were priced, still costs the saved
// level's price: with 40 gems nothing is bought.
TEST_F(UpgradeTest, APressBeforeTheSetUpPaysTheRealPrice) {
    store.SetInt(SaveKeys::GEMS, 40);
    Boot();
    SceneManager::LoadSceneNow(GameScenes::kMainA);
    upgrades = World::Get().FindObjectOfType<UpgradeManager>();
    ASSERT_NE(upgrades, nullptr);
    // No frame has run since the scene was loaded. A price still at zero would let both presses
    // through and raise the levels.
    upgrades->UpgradeSpeed();
    upgrades->UpgradeScore();
    EXPECT_EQ(Gems(), 40);
    EXPECT_EQ(store.GetInt(SaveKeys::SPEED_LVL, 1), 1);
    EXPECT_EQ(store.GetInt(SaveKeys::SCORE_LVL, 1), 1);
}

// The free level through the video has no cap: the flows grant whatever they are asked for.
TEST_F(UpgradeTest, ForcedUpgradesSkipPaymentAndTheCap) {
    Open(0, 40, 7);
    upgrades->ForceUpgradeSpeed();
    upgrades->ForceUpgradeScore();
    // Speed goes from 40 to 41, past the level at which a normal press stops, and its label keeps
    // the top caption. No gems are needed for either upgrade.
    EXPECT_EQ(store.GetInt(SaveKeys::SPEED_LVL), 41);
    EXPECT_EQ(store.GetInt(SaveKeys::SCORE_LVL), 8);
    EXPECT_EQ(upgrades->speedPrice->text, "满级");
    EXPECT_EQ(upgrades->scoreLevel->text, "+8");
    EXPECT_EQ(Gems(), 0);
}

}  // namespace
