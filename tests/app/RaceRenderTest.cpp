#include "app/Bot.h"
#include "app/Game.h"
#include "character/StringCharacterAI.h"
#include "flow/SaveKeys.h"
#include "frontend/GlRenderer.h"
#include "frontend/Screenshot.h"
#include "frontend/UiDrawer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/World.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "support/OffscreenHarness.h"
#include "ui/UIManager.h"
#include <algorithm>
#include <filesystem>

namespace {
namespace fs = std::filesystem;

// The game drawn offscreen at 270 × 480 during a race and on the race-challenge board. Each frame is
// written to a PNG in the test's temporary folder (skein-race.png, skein-race-board.png).
class RaceRenderTest : public OffscreenTest {
protected:
    GlRenderer renderer;
    fs::path dataDir;

    void SetUp() override {
        OffscreenTest::SetUp();
        PhysicsWorld::Get().Reset();
        RenderSettings::Reset();
        OpenWindow(270, 480);
        if (IsSkipped()) return;
        ASSERT_TRUE(renderer.Init()) << renderer.error();
        dataDir = fs::temp_directory_path() / ("skein-race-render-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
    }
    void TearDown() override {
        ReleaseUi();
        renderer.Shutdown();
        OffscreenTest::TearDown();
        PhysicsWorld::Get().Reset();
        RenderSettings::Reset();
        fs::remove_all(dataDir);
    }
    void DrawTo(const char* name) {
        renderer.Render(width, height);
        DrawUi(width, height);
        ReadPixels();
        std::string error;
        EXPECT_TRUE(Screenshot::Capture((fs::path(testing::TempDir()) / name).string(), width, height, &error)) << error;
    }
    template <class F>
    int Count(float x0, float y0, float x1, float y1, F&& test) const {
        int n = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
                if (test(pixels[i], pixels[i + 1], pixels[i + 2])) ++n;
            }
        }
        return n;
    }
    void Boot(Game& game, int level) {
        ASSERT_TRUE(game.Boot()) << game.error();
        PlayerPrefs::SetInt(SaveKeys::LEVEL, level - 1);
        game.LoadFirstScene();
        for (int i = 0; i < 600 && !game.ReachedMainMenu(); ++i) game.Frame(kFrame);
        ASSERT_TRUE(game.ReachedMainMenu());
    }
    Options GameOptions() const {
        Options o;
        o.headless = true;
        o.dataDir = dataDir.string();
        o.assetsDir = (fs::path(SKEIN_SOURCE_DIR) / "assets").string();
        return o;
    }
};

// The opponent wears one of orange, purple or pink; the player's body is blue.
bool OpponentColour(int r, int g, int b) {
    const bool orange = r > 180 && g > 80 && g < 200 && b < 100;
    const bool purple = r > 90 && r < 200 && g < 110 && b > 160;
    const bool pink = r > 190 && g < 140 && b > 110 && b < 200;
    return orange || purple || pink;
}
bool Blue(int r, int g, int b) { return b > 150 && b - r > 60 && b - g > 20; }
bool Gold(int r, int g, int b) { return r > 200 && g > 140 && b < 110; }
bool Light(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }
}  // namespace

// Level 10 three seconds into the race: both runners side by side on the road, the level bar (the
// player's progress) and the opponent's bar under it, each with its runner's icon.
TEST_F(RaceRenderTest, ARaceShowsBothRunnersAndBothProgressBars) {
    Game game(GameOptions());
    Boot(game, 10);
    Bot bot;
    for (int64_t f = 0; f < 60 * 3; ++f) {
        bot.Feed(f);
        game.Frame(kFrame);
    }
    const auto* ai = World::Get().FindObjectOfType<StringCharacterAI>();
    ASSERT_NE(ai, nullptr);
    ASSERT_TRUE(ai->isPlaying);
    DrawTo("skein-race.png");
    EXPECT_GT(Count(0.0f, 0.35f, 1.0f, 0.9f, OpponentColour), 60) << "the opponent on the road";
    EXPECT_GT(Count(0.0f, 0.35f, 1.0f, 0.9f, Blue), 60) << "the player's runner on the road";
    EXPECT_GT(Count(0.1f, 0.07f, 0.9f, 0.1f, Gold), 20) << "the level bar, the player's progress";
    EXPECT_GT(Count(0.2f, 0.12f, 0.8f, 0.145f, OpponentColour), 10) << "the opponent's bar under it, filled in its colour";
    EXPECT_GT(Count(0.0f, 0.11f, 0.1f, 0.14f, OpponentColour), 5) << "the opponent's icon in its colour";
    game.Shutdown();
}

// The board as the main menu's race control opens it: the prize, five races, the stage column with
// its marker at the start, the start and back controls.
TEST_F(RaceRenderTest, TheRaceChallengeBoardShowsThePrizeAndTheStages) {
    Game game(GameOptions());
    Boot(game, 1);
    GameObject* open = World::Get().Find("raceChallengeButton");
    ASSERT_NE(open, nullptr);
    open->GetComponent<Button>()->Click();
    for (int i = 0; i < 10; ++i) game.Frame(kFrame);
    ASSERT_EQ(UIManager::agent->currentScreen, ScreenType::RaceChallange);
    DrawTo("skein-race-board.png");
    EXPECT_GT(Count(0.2f, 0.14f, 0.8f, 0.2f, Gold), 30) << "the board's title";
    EXPECT_GT(Count(0.1f, 0.3f, 0.9f, 0.75f, Light), 200) << "the race rows";
    game.Shutdown();
}
