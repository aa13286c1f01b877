#include "app/Bot.h"
#include "app/Game.h"
#include "character/StringCharacter.h"
#include "flow/GameManager.h"
#include "app/InputTape.h"
#include "app/LevelLoop.h"
#include "app/LevelRun.h"
#include "character/StringCharacter.h"
#include "character/StringMotocycle.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/SaveKeys.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "ui/UIManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineHarness.h"
#include "support/HeadlessGame.h"
#include <filesystem>
#include <sstream>

namespace {
namespace fs = std::filesystem;

// The whole game, booted as `skein --headless` boots it, in a fresh data folder.
class LevelRunTest : public EngineTest {
protected:
    fs::path dataDir;
    int lastSavedLevel = -1;

    void SetUp() override {
        EngineTest::SetUp();
        PhysicsWorld::Get().Reset();
        dataDir = fs::temp_directory_path() / ("skein-levelrun-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
    }
    void TearDown() override {
        EngineTest::TearDown();
        PhysicsWorld::Get().Reset();
        fs::remove_all(dataDir);
    }

    LevelRunResult Play(int shownLevel, uint64_t seed, InputTape* record, InputTape* replay) {
        Options o = HeadlessOptions(dataDir);
        o.seed = seed;
        Game game(o);
        EXPECT_TRUE(game.Boot()) << game.error();
        PlayerPrefs::SetInt(SaveKeys::LEVEL, shownLevel - 1);
        EXPECT_TRUE(StartToMainMenu(game));
        LevelRunOptions run;
        run.bot = replay == nullptr;
        run.record = record;
        run.replay = replay;
        LevelRunResult r = RunLevel(game, run);
        lastSavedLevel = PlayerPrefs::GetInt(SaveKeys::LEVEL, 0);
        game.Shutdown();
        return r;
    }
};
}  // namespace

// Both A/B groups: A on foot, B with the motorcycle (bonus levels start on it, surplus yarn boards it).
class LevelRunGroupTest : public LevelRunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LevelRunGroupTest, TheBotWinsEveryLevelInARowWithinThreeTries) {
    int levels = 0;
    for (const auto& e : fs::directory_iterator(fs::path(SKEIN_SOURCE_DIR) / "assets" / "levels")) {
        if (e.path().extension() == ".json") ++levels;
    }
    ASSERT_GE(levels, 30);
    Options o = HeadlessOptions(dataDir);
    o.group = GetParam();
    Game game(o);
    ASSERT_TRUE(game.Boot()) << game.error();
    game.LoadFirstScene();
    LevelLoopOptions loop;
    loop.first = 1;
    loop.last = levels;
    loop.tries = 3;
    LevelLoopStats stats;
    loop.stats = &stats;
    // Losses are retried and wins move on through the same restart path the screens' controls use.
    EXPECT_EQ(RunLevelLoop(game, loop), levels);
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::LEVEL, 0), levels) << "every win advanced the saved level";
    EXPECT_GE(PlayerPrefs::GetInt(SaveKeys::GEMS, 0) + stats.gemsSpent, 25 * levels) << "each win paid at least its 25 gems";
    EXPECT_GT(stats.upgradesBought, 0) << "the gems bought upgrades on the way";
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::SPEED_LVL, 1) + PlayerPrefs::GetInt(SaveKeys::SCORE_LVL, 1), 2 + stats.upgradesBought);
    EXPECT_GT(PlayerPrefs::GetInt(SaveKeys::HS, 0), 0);
    if (o.group == "B") {
        // The three bonus levels start on the bike, and grown runners board it on ordinary levels too.
        EXPECT_GT(stats.levelsRidden, 3);
    } else {
        EXPECT_EQ(stats.levelsRidden, 0);
    }
    game.Shutdown();
}

// Level 5 is a bonus level: in group B the runner waits for the start on a full bike, in group A on foot.
// The group chosen for the run decides the scene, whatever the A/B test said (it said "b").
TEST_P(LevelRunGroupTest, ABonusLevelStartsOnTheMotorcycleOnlyInGroupB) {
    const bool groupB = std::string(GetParam()) == "B";
    Options o = HeadlessOptions(dataDir);
    o.group = GetParam();
    Game game(o);
    ASSERT_TRUE(game.Boot()) << game.error();
    PlayerPrefs::SetInt(SaveKeys::LEVEL, 4);
    ASSERT_TRUE(StartToMainMenu(game));
    for (int i = 0; i < LevelManager::kPlacementFrames + 2; ++i) game.Frame(kFrame);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, groupB ? 2 : 1);
    ASSERT_NE(GameManager::agent, nullptr);
    EXPECT_TRUE(GameManager::agent->isBonusLevel);
    auto* runner = World::Get().FindObjectOfType<StringCharacter>();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->isOnBike, groupB);
    EXPECT_EQ(runner->GetComponent<StringMotocycle>() != nullptr, groupB);
    ASSERT_NE(UIManager::agent->motorButton, nullptr);
    EXPECT_FALSE(UIManager::agent->motorButton->activeSelf()) << "group A offers no ride; group B's bonus level gives it";
    EXPECT_EQ(PlayerPrefs::GetString(SaveKeys::AB_TEST, SaveKeys::AB_TEST_UNSET), SaveKeys::AB_TEST_UNSET)
        << "a chosen group is not stored as the player's";
    game.Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Group, LevelRunGroupTest, ::testing::Values("A", "B"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(LevelRunTest, AReplayedRunWithTheSameSeedEndsTheSame) {
    InputTape tape;
    const LevelRunResult recorded = Play(2, 7, &tape, nullptr);
    ResetEngine();
    PhysicsWorld::Get().Reset();
    fs::remove_all(dataDir);
    const LevelRunResult replayed = Play(2, 7, nullptr, &tape);
    EXPECT_EQ(replayed.Describe(2), recorded.Describe(2));
    EXPECT_GT(tape.frames().size(), 10u);
}

// Each game of a process starts afresh, as benchmarks that boot one game per repetition need: a game
// shut down in the middle of a run (the finger down, bodies moving) leaves nothing that changes the
// next one. What the runner and the game hold after a few seconds of the bot's play is the same.
TEST_F(LevelRunTest, AGameShutDownMidRunLeavesTheNextGameUnchanged) {
    auto playFor = [&](int frames) {
        fs::remove_all(dataDir);
        Options o = HeadlessOptions(dataDir);
        Game game(o);
        EXPECT_TRUE(game.Boot()) << game.error();
        PlayerPrefs::SetInt(SaveKeys::LEVEL, 2);
        game.LoadFirstScene();
        for (int i = 0; i < 600 && !game.ReachedMainMenu(); ++i) game.Frame(kFrame);
        Bot bot;
        for (int64_t f = 0; f < frames; ++f) {
            bot.Feed(f);
            game.Frame(kFrame);
        }
        std::ostringstream state;
        const auto* runner = World::Get().FindObjectOfType<StringCharacter>();
        if (runner != nullptr) {
            const Vector3 p = runner->transform().position();
            state << "playing " << runner->isPlaying << " at " << p.x << " " << p.y << " " << p.z;
        }
        if (GameManager::agent != nullptr) state << " score " << GameManager::agent->Score();
        game.Shutdown();
        return state.str();
    };
    const std::string first = playFor(400);
    EXPECT_NE(first.find("playing 1"), std::string::npos) << first;
    EXPECT_EQ(playFor(400), first);
    EXPECT_EQ(playFor(400), first);
}

// Between runs the bot meets what a player meets: a win with three saved keys opens the chest room,
// where it opens three boxes in order and leaves; on the main menu it spends its gems on upgrades.
TEST_F(LevelRunTest, TheBotTakesTheChestRoomAndBuysUpgradesBetweenRuns) {
    Options o = HeadlessOptions(dataDir);
    Game game(o);
    ASSERT_TRUE(game.Boot()) << game.error();
    PlayerPrefs::SetInt(SaveKeys::KEYS_COUNT, 3);
    PlayerPrefs::SetInt(SaveKeys::GEMS, 100);
    game.LoadFirstScene();
    LevelLoopStats stats;
    LevelLoopOptions loop;
    loop.first = 4;
    loop.last = 5;
    loop.stats = &stats;
    EXPECT_EQ(RunLevelLoop(game, loop), 2);
    EXPECT_EQ(stats.chestRooms, 1) << "the keys are spent on the first win";
    EXPECT_EQ(stats.boxesOpened, 3);
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::KEYS_COUNT, 0), 0);
    // 100 gems buy speed (50) before the first run; the second run starts with that change plus the
    // first win's pay and three boxes, enough for the next purchase.
    EXPECT_EQ(stats.upgradesBought, 2);
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::SPEED_LVL, 1) + PlayerPrefs::GetInt(SaveKeys::SCORE_LVL, 1), 4);
    EXPECT_GE(PlayerPrefs::GetInt(SaveKeys::SPEED_LVL, 1), 2);
    game.Shutdown();
}

namespace {
// A first-timer who never steers: the bot taps start after a seeded wait and keeps its finger off the
// screen. Level 1 teaches with yarn and colour gates before its two sweaters, each over one side of the
// road, so a runner down the middle wins it.
struct HandsOffCase {
    const char* group;
    uint64_t seed;
};
class HandsOffFirstLevelTest : public LevelRunTest, public ::testing::WithParamInterface<HandsOffCase> {};
}  // namespace

TEST_P(HandsOffFirstLevelTest, ARunnerThatNeverSteersWinsLevelOne) {
    Options o = HeadlessOptions(dataDir);
    o.group = GetParam().group;
    o.seed = GetParam().seed;
    Game game(o);
    ASSERT_TRUE(game.Boot()) << game.error();
    ASSERT_TRUE(StartToMainMenu(game));
    LevelRunOptions run;
    run.bot = true;
    run.botSteers = false;
    const LevelRunResult r = RunLevel(game, run);
    EXPECT_FALSE(r.lost) << r.Describe(1);
    EXPECT_TRUE(r.finished) << r.Describe(1);
    EXPECT_GE(r.seconds, 12.0) << "a level to play, not a formality";
    for (int i = 0; i < 60 * 4; ++i) game.Frame(kFrame);
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::LEVEL, 0), 1) << "won";
    game.Shutdown();
}
INSTANTIATE_TEST_SUITE_P(Starts, HandsOffFirstLevelTest,
                         ::testing::Values(HandsOffCase{"A", 1}, HandsOffCase{"A", 2}, HandsOffCase{"B", 3}),
                         [](const auto& info) { return std::string(info.param.group) + std::to_string(info.param.seed); });

namespace {
class LevelRunJitterTest : public LevelRunTest {};
}  // namespace

// A phone that stutters: frames from 1/120 s to 1/3 s, half of them longer than 1/20 s (seeded). The
// bot wins every level of 1-30 within three tries, as it does at 60 frames a second, and no win is
// ever reported before the runner reaches the level's finish.
TEST_F(LevelRunJitterTest, TheBotWinsLevelsOneToThirtyWithJitteryFramesAndNoWinComesEarly) {
    Options o = HeadlessOptions(dataDir);
    o.frameTimeJitter = 1;
    Game game(o);
    ASSERT_TRUE(game.Boot()) << game.error();
    game.LoadFirstScene();
    LevelLoopOptions loop;
    loop.first = 1;
    loop.last = 30;
    LevelLoopStats stats;
    loop.stats = &stats;
    EXPECT_EQ(RunLevelLoop(game, loop), 30);
    EXPECT_EQ(stats.winsBeforeTheFinish, 0);
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::LEVEL, 0), 30);
    game.Shutdown();
}
