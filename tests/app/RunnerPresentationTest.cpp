// The runner's calls into the presentation, in the real main scene booted as `skein --headless` boots
// it: the bot plays level 1 to its run finish, and each call must reach the receiver the scene holds.
#include "app/Bot.h"
#include "app/Game.h"
#include "character/StringCharacter.h"
#include "flow/SaveKeys.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineHarness.h"
#include "support/HeadlessGame.h"
#include "ui/CameraMan.h"
#include "ui/CameraMovement.h"
#include "ui/UIManager.h"
#include <cmath>
#include <filesystem>

namespace {
namespace fs = std::filesystem;

class RunnerPresentationTest : public EngineTest {
protected:
    fs::path dataDir;
    std::unique_ptr<Game> game;
    Bot bot;
    int64_t frame = 0;
    StringCharacter* runner = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        PhysicsWorld::Get().Reset();
        dataDir = fs::temp_directory_path() / ("skein-presentation-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        Options o = HeadlessOptions(dataDir);
        game = std::make_unique<Game>(o);
        ASSERT_TRUE(game->Boot()) << game->error();
        PlayerPrefs::SetInt(SaveKeys::LEVEL, 0);
        ASSERT_TRUE(StartToMainMenu(*game));
        runner = World::Get().FindObjectOfType<StringCharacter>();
        ASSERT_NE(runner, nullptr);
    }
    void TearDown() override {
        if (game) game->Shutdown();
        game.reset();
        EngineTest::TearDown();
        PhysicsWorld::Get().Reset();
        fs::remove_all(dataDir);
    }

    // The bot plays frames until `done`, at most `maxSeconds` of game frames.
    template <class F>
    bool PlayUntil(F&& done, float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame); ++i) {
            if (done()) return true;
            bot.Feed(frame++);
            game->Frame(kFrame);
        }
        return done();
    }

    static bool ActionCameraOn(ActionCameraType type) {
        const GameObject* camera = CameraMan::agent->cameras[static_cast<size_t>(type)].get();
        return camera != nullptr && camera->activeSelf();
    }
};

// Crossing the run finish switches the roll camera on, and it stays on while the ball rolls; the
// finish look turns the scene's light to the finish rotation.
TEST_F(RunnerPresentationTest, TheRollCameraAndTheFinishLightReachTheScene) {
    ASSERT_NE(CameraMan::agent, nullptr);
    ASSERT_NE(CameraMovement::agent, nullptr);
    ASSERT_TRUE(CameraMovement::agent->lightTransform);
    EXPECT_FALSE(ActionCameraOn(ActionCameraType::RollCamera));

    ASSERT_TRUE(PlayUntil([&] { return runner->isPlaying; }, 5.0f)) << "the bot starts the run";
    EXPECT_EQ(UIManager::agent->currentScreen, ScreenType::Gameplay) << "the run shows the gameplay screen";
    ASSERT_TRUE(PlayUntil([&] { return runner->isFinish; }, 90.0f)) << "the bot reaches the run finish";
    EXPECT_TRUE(ActionCameraOn(ActionCameraType::RollCamera)) << "on at the run finish";
    ASSERT_TRUE(PlayUntil([&] { return runner->isFinalRun; }, 1.0f));
    EXPECT_TRUE(ActionCameraOn(ActionCameraType::RollCamera)) << "on while rolling";

    const Transform& light = CameraMovement::agent->lightTransform->transform();
    const Quaternion finish = Quaternion::Euler(CameraMovement::FinalLightRotation());
    ASSERT_LT(std::abs(Quaternion::Dot(light.localRotation(), finish)), 0.999f) << "the light starts elsewhere";
    runner->EnableRagdoll();  // the finish look, as the scene's binding asks for it
    PlayUntil([] { return false; }, CameraMovement::kLightTurnTime + 0.1f);
    EXPECT_GT(std::abs(Quaternion::Dot(light.localRotation(), finish)), 0.9999f) << "the light turned for the finish";
}

}  // namespace
