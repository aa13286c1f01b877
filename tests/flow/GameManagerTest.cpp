/*
 * Drives a booted game through wins, losses, restarts and gem spending, and reads the outcome from
 * the saved store, the UI's current screen and the event log. The fixture starts each test on the
 * main menu with an empty event log, so event counts start from zero. Frames and Seconds move the
 * game's time forward, which lets a test look just before and just after a delayed screen change.
 * Restart replaces the scene's objects, so the manager and the UI are fetched through their static
 * agents at each use and not kept.
 */
#include "flow/GameManager.h"
#include "flow/SaveKeys.h"
#include "platform/store/AutoSave.h"
#include <functional>
#include <utility>
#include "flow/LevelManager.h"
#include "platform/ui/TextLabel.h"
#include "services/Ads_Manager.h"
#include "support/GameHarness.h"
#include "ui/UIManager.h"

namespace {
class GameManagerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        BootToMainMenu();
        // A fatal failure in SetUp makes gtest skip the test body, so gm() is not dereferenced
        // when the boot went wrong.
        ASSERT_NE(GameManager::agent, nullptr);
        // Boot events are dropped here; the tests below expect exactly one event of a kind.
        log.ClearRecent();
    }
    // Reads the agent on each call: after Restart a stored reference would point at the destroyed
    // manager.
    static GameManager& gm() { return *GameManager::agent; }
    static UIManager& ui() { return *UIManager::agent; }
};
}  // namespace

TEST_F(GameManagerTest, LossShowsTheLoseScreenHalfASecondLaterAndReportsAtOnce) {
    // LEVEL is saved counting from zero, so 4 is reported as level 5.
    store.SetInt(SaveKeys::LEVEL, 4);
    gm().Lost();
    EXPECT_TRUE(gm().isGameOver);
    EXPECT_EQ(GameManager::tj_resultFinish, "0");
    Frames(1);
    auto failed = Events("level_failed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].attributes.at(0).second, "5") << "one-based level";
    // These two waits bracket the half second: the menu must still be up after the first and the
    // lose screen must be there after the second.
    Seconds(0.45f);
    EXPECT_EQ(ui().currentScreen, ScreenType::MainMenu);
    Seconds(0.1f);
    EXPECT_EQ(ui().currentScreen, ScreenType::Lose);
    EXPECT_TRUE(serviceSdkImpl->IsNativeAdShowing("load_msg"));
}

TEST_F(GameManagerTest, RestartDuringTheLoseDelayCancelsTheLoseScreen) {
    gm().Lost();
    Seconds(0.2f);
    gm().Restart();
    Frames(1);
    ASSERT_NE(UIManager::agent, nullptr);
    // Far longer than the half second delay, so a lose screen still pending from before the
    // restart would have appeared by now.
    Seconds(1.0f);
    EXPECT_EQ(ui().currentScreen, ScreenType::MainMenu);
}

TEST_F(GameManagerTest, WinAdvancesTheLevelBeforeTheEndScreen) {
    store.SetInt(SaveKeys::LEVEL, 3);
    gm().AddScore(40);
    gm().Win(0.0f);
    // Checked before any time passes: the new level is stored within the Win call itself, so
    // quitting during the delay does not replay the won level.
    EXPECT_EQ(store.GetInt(SaveKeys::LEVEL), 4);
    EXPECT_EQ(GameManager::tj_resultFinish, "1");
    EXPECT_EQ(ui().totalGemsAmount, 25);
    Seconds(0.55f);
    EXPECT_EQ(ui().currentScreen, ScreenType::Win);
    Seconds(1.2f);
    // The expected total is 75, more than the 40 points collected, and it is read only after a
    // further 1.2 seconds on the end screen.
    EXPECT_EQ(store.GetInt(SaveKeys::HS), 40 + 25 + 10) << "the high score is the final score";
    auto completed = Events("level_completed");
    ASSERT_EQ(completed.size(), 1u);
    // The won level was 3 counting from zero, so it is reported as 4.
    EXPECT_EQ(completed[0].attributes.at(0).second, "4");
}

namespace {
// The state before a win and the screen that must follow. `level` is the saved value before Win
// raises it, and `variant` is written to the ads manager's config.
struct ContinuationCase {
    int level;
    bool hatOffer;
    int keys;
    int variant;
    ScreenType expected;
};
// The first and fifth rows both hold three keys without a hat offer and differ in level: at level
// 1 the vehicle step leads straight to Win and the keys stay unused, at level 5 they open the
// chest room.
const ContinuationCase kContinuationCases[] = {
    {1, false, 3, 1, ScreenType::Win},         // second level: the vehicle step (variant 3 off) passes on to Win
    {1, false, 3, 3, ScreenType::NewVeh},      // variant 3: the unlocked-vehicle screen, even with three keys
    {1, true, 0, 1, ScreenType::HatOffer},     // vehicle step passes on to the due hat offer
    {5, true, 3, 1, ScreenType::HatOffer},     // a due hat offer comes before the chest room
    {5, false, 3, 1, ScreenType::ChestRoom},   // three keys open the chest room
    {5, false, 2, 1, ScreenType::Win},
};
class WinContinuationTest : public GameManagerTest, public ::testing::WithParamInterface<ContinuationCase> {};
}  // namespace

TEST_P(WinContinuationTest, WinContinuationChoosesTheNextScreen) {
    const ContinuationCase& c = GetParam();
    // All four inputs are in place before Win is called, because the choice of screen depends on
    // them.
    Ads_Manager::agent->config = c.variant;
    store.SetInt(SaveKeys::LEVEL, c.level);
    store.SetInt(SaveKeys::KEYS_COUNT, c.keys);
    ui().shouldShowHatOffer = c.hatOffer;
    gm().Win(0.0f);
    Seconds(0.6f);
    EXPECT_EQ(ui().currentScreen, c.expected) << "level " << c.level << " hat " << c.hatOffer << " keys " << c.keys;
    // Opening the chest room uses up the keys, so the count goes from 3 to 0.
    if (c.expected == ScreenType::ChestRoom) {
        EXPECT_EQ(store.GetInt(SaveKeys::KEYS_COUNT), 0);
    }
}
INSTANTIATE_TEST_SUITE_P(Screens, WinContinuationTest, ::testing::ValuesIn(kContinuationCases));

namespace {
// `name` becomes part of the gtest name, so it may hold only letters and digits.
struct RaceRewardCase {
    const char* name;
    bool raceChallenge;
    int expectedGems;  // −1: no reward, the challenge screen instead
};
class RaceRewardTest : public GameManagerTest, public ::testing::WithParamInterface<RaceRewardCase> {
protected:
    // isRaceChallange is static and outlives the scene; left on, it would turn later tests into
    // challenge runs.
    void TearDown() override {
        LevelManager::isRaceChallange = false;
        GameManagerTest::TearDown();
    }
};
}  // namespace

TEST_P(RaceRewardTest, GemRewardsOfEachWayToWin) {
    const RaceRewardCase& c = GetParam();
    LevelManager::isRaceChallange = c.raceChallenge;
    gm().RaceFinish();
    // A challenge win goes to its own screen and must leave LEVEL alone, so the ordinary progress
    // stays at 0.
    if (c.expectedGems < 0) {
        EXPECT_EQ(ui().currentScreen, ScreenType::RaceChallange);
        EXPECT_EQ(store.GetInt(SaveKeys::LEVEL), 0);
    } else {
        EXPECT_EQ(ui().totalGemsAmount, c.expectedGems);
    }
}
INSTANTIATE_TEST_SUITE_P(Races, RaceRewardTest,
                         ::testing::Values(RaceRewardCase{"WonOutsideTheChallenge", false, 300},
                                           RaceRewardCase{"Challenge", true, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, AWinWithAScoreRewardsThatScore) {
    // The second argument sets the reward directly; the win without it, further up, gave 25.
    gm().Win(0.0f, 200);
    EXPECT_EQ(ui().totalGemsAmount, 200);
}

TEST_F(GameManagerTest, SpendGemsNeverGoesBelowZero) {
    struct Case {
        int balance, amount;
        bool ok;
        int after;
    };
    // The edges are a price equal to the balance, which is allowed and leaves 0, and a price one
    // above it, which is refused and leaves the 29 gems as they were.
    for (Case c : {Case{100, 30, true, 70}, Case{30, 30, true, 0}, Case{29, 30, false, 29}, Case{0, 0, true, 0}}) {
        store.SetInt(SaveKeys::GEMS, c.balance);
        EXPECT_EQ(gm().SpendGems(c.amount), c.ok) << c.balance << " - " << c.amount;
        EXPECT_EQ(store.GetInt(SaveKeys::GEMS), c.after);
        EXPECT_EQ(gm().Gems(), c.after);
    }
    EXPECT_EQ(ui().diamoundText->text, "0");
}

// A balance at the top of the int range stays there instead of wrapping round to a debt.
TEST_F(GameManagerTest, GemArithmeticSaturates) {
    store.SetInt(SaveKeys::GEMS, INT_MAX);
    ui().AddGems(1);
    EXPECT_EQ(gm().Gems(), INT_MAX);
    // Collecting is a second way to add gems besides AddGems, so it needs its own check at the
    // limit.
    ui().totalGemsAmount = 300;
    ui().CollectGems();
    EXPECT_EQ(gm().Gems(), INT_MAX);
    EXPECT_EQ(ui().diamoundText->text, std::to_string(INT_MAX));

    store.SetInt(SaveKeys::GEMS, 10);
    // INT_MIN + 1 is -INT_MAX, so the new balance would be 10 + INT_MAX, which does not fit in an
    // int and must stop at INT_MAX.
    EXPECT_TRUE(gm().SpendGems(INT_MIN + 1)) << "a negative price is not refused, but must not wrap";
    EXPECT_EQ(gm().Gems(), INT_MAX);
}

// What must never be lost to a kill reaches the disk at the end of the frame it happened in, long before
// the once-a-second commit.
TEST_F(GameManagerTest, WinLossPurchaseAndRewardCommitAtTheEndOfTheirFrame) {
    const std::pair<const char*, std::function<void()>> moments[] = {
        {"win", [] { gm().Win(0.0f); }},
        {"loss", [] { gm().Lost(); }},
        {"purchase", [this] {
             store.SetInt(SaveKeys::GEMS, 50);
             gm().SpendGems(20);
         }},
        {"reward", [] { ui().CollectGems(); }},
    };
    // With so long an interval the periodic commit cannot fall inside the test, so a commit seen
    // below was asked for by the moment itself.
    AutoSave::SetInterval(1000.0);
    for (const auto& [name, happen] : moments) {
        SCOPED_TRACE(name);
        // The reset and the frame at 1.0 settle whatever was pending before the baseline is taken.
        // The frame at 1.1 then proves that an idle frame commits nothing, and only after that is
        // the moment triggered.
        AutoSave::Reset();
        AutoSave::EndOfFrame(1.0);
        const long before = AutoSave::commits();
        AutoSave::EndOfFrame(1.1);
        EXPECT_EQ(AutoSave::commits(), before) << "nothing marked yet";
        happen();
        AutoSave::EndOfFrame(1.2);
        EXPECT_EQ(AutoSave::commits(), before + 1);
    }
    // AutoSave's state is shared by the whole process, so the once-a-second interval is put back
    // for later tests.
    AutoSave::SetInterval(1.0);
    AutoSave::Reset();
}

TEST_F(GameManagerTest, RestartReportsTheLevelAndReloadsTheScene) {
    store.SetInt(SaveKeys::LEVEL, 7);
    // This reference turns false once the old manager is destroyed, which proves that the scene
    // was really reloaded.
    Ref<GameManager> before(GameManager::agent);
    gm().Lost();
    gm().Restart();
    Frames(2);
    auto inGame = Events("self_inGame");
    ASSERT_EQ(inGame.size(), 1u);
    const EventAttributes& a = inGame[0].attributes;
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a[0], (std::pair<std::string, std::string>{"level", "6"})) << "one less than the level just lost";
    // Only the key is compared, as the value depends on elapsed time.
    EXPECT_EQ(a[1].first, "time");
    EXPECT_EQ(a[2], (std::pair<std::string, std::string>{"doubleGold", "0"}));
    EXPECT_EQ(a[3], (std::pair<std::string, std::string>{"result", "0"}));
    EXPECT_EQ(a[4], (std::pair<std::string, std::string>{"skip", "0"}));
    EXPECT_FALSE(before);
    ASSERT_NE(GameManager::agent, nullptr);
    EXPECT_FALSE(GameManager::agent->isGameOver) << "a fresh scene";
    EXPECT_EQ(GameManager::tj_resultFinish, "0");
    EXPECT_FALSE(serviceSdkImpl->IsNativeAdShowing("load_msg"));
}

TEST_F(GameManagerTest, MainMenuShowsTheStoredHighScore) {
    store.SetInt(SaveKeys::HS, 321);
    // The score was stored after the menu had been built, so the scene is reloaded to make the
    // menu read it.
    gm().Restart();
    Frames(2);
    EXPECT_EQ(ui().menuHighScore->text, "321");
}
