#include "app/Game.h"
#include "flow/SaveKeys.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/Button.h"
#include "services/OriginAdsRect.h"
#include "services/QuitScreen.h"
#include "support/EngineHarness.h"
#include "support/HeadlessGame.h"
#include <filesystem>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

class ExitDialogTest : public EngineTest {
protected:
    fs::path dataDir = fs::temp_directory_path() / ("skein-exit-" + std::to_string(::getpid()));

    void SetUp() override {
        EngineTest::SetUp();
        PhysicsWorld::Get().Reset();
        fs::remove_all(dataDir);
        Application::quitRequested = false;
    }
    void TearDown() override {
        EngineTest::TearDown();
        PhysicsWorld::Get().Reset();
        fs::remove_all(dataDir);
        Application::quitRequested = false;
        Time::SetTimeScale(1.0f);
    }
};
}  // namespace

// The whole game: the back key in the main menu opens the exit dialog over a standing game, and its exit
// button commits the progress to the database before the program is asked to end.
TEST_F(ExitDialogTest, TheBackKeyOpensTheDialogAndExitCommitsTheProgress) {
    Options o = HeadlessOptions(dataDir);
    Game game(o);
    ASSERT_TRUE(game.Boot()) << game.error();
    ASSERT_TRUE(StartToMainMenu(game));

    PlayerPrefs::SetInt(SaveKeys::HS, 4321);  // in memory only until something commits it
    Input::FeedKey(KeyCode::Escape, true);
    game.Frame(kFrame);
    Input::FeedKey(KeyCode::Escape, false);
    game.Frame(kFrame);
    ASSERT_NE(OriginAdsRect::Instance, nullptr);
    QuitScreen* dialog = OriginAdsRect::Instance->quitScreen;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isShow);
    EXPECT_TRUE(dialog->gameObject().activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 0.0f);

    ASSERT_NE(dialog->btn_sure, nullptr);
    dialog->btn_sure->Click();
    EXPECT_TRUE(Application::quitRequested);
    SqliteStore reader;
    ASSERT_TRUE(reader.Open(dataDir / "progress.db"));
    EXPECT_EQ(reader.GetInt(SaveKeys::HS, 0), 4321);
    game.Shutdown();
}
