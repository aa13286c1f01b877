#include "app/Game.h"
#include "app/InputTape.h"
#include "app/LevelRun.h"
#include "flow/SaveKeys.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineHarness.h"
#include <filesystem>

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
        Options o;
        o.headless = true;
        o.dataDir = dataDir.string();
        o.configDir = (fs::path(SKEIN_SOURCE_DIR) / "assets" / "config").string();
        o.seed = seed;
        Game game(o);
        EXPECT_TRUE(game.Boot()) << game.error();
        PlayerPrefs::SetInt(SaveKeys::LEVEL, shownLevel - 1);
        game.LoadFirstScene();
        for (int i = 0; i < 600 && !game.ReachedMainMenu(); ++i) game.Frame(kFrame);
        EXPECT_TRUE(game.ReachedMainMenu());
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

TEST_F(LevelRunTest, TheBotWinsEveryLevel) {
    int levels = 0;
    for (const auto& e : fs::directory_iterator(fs::path(SKEIN_SOURCE_DIR) / "assets" / "levels")) {
        if (e.path().extension() == ".json") ++levels;
    }
    ASSERT_GE(levels, 8);
    for (int level = 1; level <= levels; ++level) {
        ResetEngine();
        PhysicsWorld::Get().Reset();
        const LevelRunResult r = Play(level, 1, nullptr, nullptr);
        // Every fifth level is a bonus level: it ends at the race finish instead of rolling.
        if (level % 5 != 0) {
            EXPECT_TRUE(r.finished) << r.Describe(level);
        }
        EXPECT_FALSE(r.lost) << r.Describe(level);
        EXPECT_EQ(lastSavedLevel, level) << "a win advances the saved level: " << r.Describe(level);
        EXPECT_GT(r.yarn, 0) << r.Describe(level);
    }
}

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
