/*
 * Boots the real game headless at a chosen level, lets a bot run it, then prints the runner's
 * state and the saved level for someone to read. A successful boot is the sole assertion, so the
 * printed lines are the result. The level must be saved before the first scene loads, and the last
 * frames run before the second reading so that a late change to the saved level shows.
 */
#include "app/Game.h"
#include "app/LevelRun.h"
#include "character/StringCharacter.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/SaveKeys.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "platform/spline/SplineFollower.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineHarness.h"
#include <filesystem>
#include <cstdio>

namespace fs = std::filesystem;
class ZzProbe : public EngineTest {};
TEST_F(ZzProbe, Roll) {
    PhysicsWorld::Get().Reset();
    // The process id keeps probes running at the same time out of one another's saves.
    fs::path dataDir = fs::temp_directory_path() / ("skein-probe-" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    const int levelN = std::getenv("PROBE_LEVEL") ? std::atoi(std::getenv("PROBE_LEVEL")) : 1;
    Options o; o.headless = true; o.dataDir = dataDir.string();
    o.configDir = (fs::path(SKEIN_SOURCE_DIR) / "assets" / "config").string(); o.seed = 1;
    Game game(o);
    ASSERT_TRUE(game.Boot());
    // The saved value is one below the level's number: PROBE_LEVEL 3 stores 2.
    PlayerPrefs::SetInt(SaveKeys::LEVEL, levelN - 1);
    game.LoadFirstScene();
    for (int i = 0; i < 600 && !game.ReachedMainMenu(); ++i) game.Frame(kFrame);
    LevelRunOptions run; run.bot = true;
    LevelRunResult r = RunLevel(game, run);
    printf("%s\n", r.Describe(levelN).c_str());
    Ref<StringCharacter> runner(World::Get().FindObjectOfType<StringCharacter>(true));
    for (int i = 0; i < 60 * 20 && runner; ++i) {
        game.Frame(kFrame);
        // Prints on every fifteenth frame, starting with frame 0.
        if (i % 15 == 0 && runner) {
            const auto p = runner->transform().position();
            printf("t %d final %d play %d h %.3f mph %.3f pos %.2f %.2f %.2f target %.1f score %.1f scale %.2f\n", i, runner->isFinalRun, runner->isPlaying, runner->health, runner->MultiPartsHealth(), p.x, p.y, p.z, runner->runTarget, runner->finalRunScore, runner->transform().localScale().x);
        }
        if (!runner->isPlaying && !runner->isFinalRun && runner->isFinish) { printf("ended at %d\n", i); break; }
    }
    printf("LEVEL now %d lost %d\n", PlayerPrefs::GetInt(SaveKeys::LEVEL, 0), GameManager::agent ? GameManager::agent->lost : -1);
    for (int i = 0; i < 120; ++i) game.Frame(kFrame);
    printf("LEVEL later %d\n", PlayerPrefs::GetInt(SaveKeys::LEVEL, 0));
    game.Shutdown();
    fs::remove_all(dataDir);
}
