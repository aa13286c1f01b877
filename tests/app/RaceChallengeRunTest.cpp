#include "app/Game.h"
#include "app/LevelRun.h"
#include "app/RaceChallengeRun.h"
#include "flow/LevelManager.h"
#include "flow/SaveKeys.h"
#include "meta/CostumizsationsShop.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineHarness.h"
#include "support/HeadlessGame.h"
#include <filesystem>

namespace {
namespace fs = std::filesystem;

// The whole game, booted as `skein --headless` boots it, in a fresh data folder.
class RaceChallengeRunTest : public EngineTest {
protected:
    fs::path dataDir;

    void SetUp() override {
        EngineTest::SetUp();
        PhysicsWorld::Get().Reset();
        LevelManager::isRaceChallange = false;
        dataDir = fs::temp_directory_path() / ("skein-racerun-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
    }
    void TearDown() override {
        EngineTest::TearDown();
        PhysicsWorld::Get().Reset();
        LevelManager::isRaceChallange = false;
        fs::remove_all(dataDir);
    }
    Options GameOptions(const char* group = "") const { return HeadlessOptions(dataDir, group); }
};
}  // namespace

// A runner that starts and never steers loses every stage: the opponent takes its yarn and the hazards
// its string. On foot (group A): in group B the motorcycle boarded from the yarn it happens to collect
// can still carry such a runner first over the line of stage 2.
TEST_F(RaceChallengeRunTest, NoStageIsWonByStandingStill) {
    for (int stage = 0; stage < 5; ++stage) {
        Game game(GameOptions("A"));
        ASSERT_TRUE(game.Boot()) << game.error();
        PlayerPrefs::SetInt(SaveKeys::IS_RACE_CHALLANGE, 1);
        PlayerPrefs::SetInt(SaveKeys::RACE_STEPS, stage);
        ASSERT_TRUE(StartToMainMenu(game));
        LevelRunOptions run;
        run.bot = true;
        run.botSteers = false;
        const LevelRunResult r = RunLevel(game, run);
        EXPECT_TRUE(r.race) << "stage " << stage + 1;
        EXPECT_FALSE(r.raceWon) << "stage " << stage + 1 << r.RaceOutcome();
        EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::RACE_STEPS, 0), stage) << "stage " << stage + 1;
        game.Shutdown();
    }
}

// The bot plays the challenge through the board's controls from the main menu: five stages, the
// victory panel, the prize owned and worn, and the ordinary levels after it.
TEST_F(RaceChallengeRunTest, TheBotWinsTheChallengeThroughTheBoard) {
    Game game(GameOptions());
    ASSERT_TRUE(game.Boot()) << game.error();
    EXPECT_TRUE(RunRaceChallenge(game, RaceChallengeOptions{}));
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::RACE_STEPS, 0), 5);
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::IS_RACE_CHALLANGE, 0), 0);
    EXPECT_FALSE(LevelManager::isRaceChallange);
    game.Shutdown();
}
