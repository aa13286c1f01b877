// The moving hazards and the power-ups as a player sees them, drawn offscreen from the real game: a push
// wall with its number in front of the runner, and a power-up's icon on the HUD. Each frame is written
// to a PNG in the test's temporary folder (skein-push-wall.png, skein-power-up-icon.png).
#include "app/Bot.h"
#include "app/Game.h"
#include "character/StringCharacter.h"
#include "flow/SaveKeys.h"
#include "frontend/GlRenderer.h"
#include "frontend/Screenshot.h"
#include "frontend/UiDrawer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/World.h"
#include "platform/store/PlayerPrefs.h"
#include "support/OffscreenHarness.h"
#include "track/NumberLabel.h"
#include "track/PowerUpsController.h"
#include "track/PushWall.h"
#include "ui/UIManager.h"
#include <algorithm>
#include <filesystem>

namespace {
namespace fs = std::filesystem;

class HazardRenderTest : public OffscreenTest {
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
        dataDir = fs::temp_directory_path() / ("skein-hazard-render-" + std::to_string(::getpid()));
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
    void Draw() {
        renderer.Render(width, height);
        DrawUi(width, height);
        ReadPixels();
    }
    void Save(const char* name) {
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
    // Boots the game at `level` (one-based) and reaches the main menu.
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

bool White(int r, int g, int b) { return r > 225 && g > 225 && b > 225; }
bool Strong(int r, int g, int b) { return std::max({r, g, b}) - std::min({r, g, b}) > 90; }
}  // namespace

// Level 31 opens with push walls: the bot runs to the first, and the frame shows the wall across the
// road with its number in white digits while the runner pushes it.
TEST_F(HazardRenderTest, APushWallShowsItsNumber) {
    Game game(GameOptions());
    Boot(game, 31);
    Bot bot;
    PushWall* wall = nullptr;
    StringCharacter* runner = nullptr;
    int64_t f = 0;
    auto near = [&] {
        return runner != nullptr && wall != nullptr &&
               Vector3::Distance(runner->transform().position(), wall->transform().position()) < 9.0f;
    };
    for (; f < 60 * 20 && !near(); ++f) {
        bot.Feed(f);
        game.Frame(kFrame);
        runner = World::Get().FindObjectOfType<StringCharacter>();
        wall = World::Get().FindObjectOfType<PushWall>();
    }
    ASSERT_TRUE(near()) << "the bot reaches the first wall";
    Draw();
    Save("skein-push-wall.png");
    EXPECT_EQ(wall->myText->shown(), wall->startAmount);
    EXPECT_GT(Count(0.3f, 0.25f, 0.7f, 0.6f, White), 80) << "the wall's number";
    EXPECT_GT(Count(0.05f, 0.25f, 0.95f, 0.75f, Strong), 800) << "the wall's colour across the road";
    for (int i = 0; i < 60 && !runner->pauseRunning; ++i, ++f) {
        bot.Feed(f);
        game.Frame(kFrame);
    }
    EXPECT_TRUE(runner->pauseRunning) << "the runner pushes the wall";
    game.Shutdown();
}

// A shield taken in a run shows its icon on the HUD's left edge, draining.
TEST_F(HazardRenderTest, APowerUpShowsItsIconOnTheHud) {
    Game game(GameOptions());
    Boot(game, 1);
    Bot bot;
    for (int64_t f = 0; f < 60 * 2; ++f) {
        bot.Feed(f);
        game.Frame(kFrame);
    }
    // The theme's trees and yarn balls beside the road are strong colours too: the icon is looked for
    // over the sky and the road alone.
    if (GameObject* world = World::Get().Find("Morning Environment")) world->SetActive(false);
    Draw();
    const int before = Count(0.0f, 0.1f, 0.18f, 0.5f, Strong);
    auto* runner = World::Get().FindObjectOfType<StringCharacter>();
    ASSERT_NE(runner, nullptr);
    auto* powerUps = runner->GetComponent<PowerUpsController>();
    ASSERT_NE(powerUps, nullptr);
    powerUps->ActivateSheield(6.0f);
    for (int64_t f = 0; f < 60; ++f) {
        bot.Feed(f + 200);
        game.Frame(kFrame);
    }
    Draw();
    Save("skein-power-up-icon.png");
    EXPECT_GT(Count(0.0f, 0.1f, 0.18f, 0.5f, Strong), before + 100) << "the shield's icon at the left";
    game.Shutdown();
}
