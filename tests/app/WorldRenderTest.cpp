// The world around the track as a player sees it, drawn offscreen from the real game: each theme's
// ground and scenery below and beside the road, blob shadows under the runner and the pickups, and a
// hazard that reads as one. Frames are written as PNGs to the test's temporary folder.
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
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;

class WorldRenderTest : public OffscreenTest {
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
        dataDir = fs::temp_directory_path() / ("skein-world-render-" + std::to_string(::getpid()));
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
    void Save(const std::string& name) {
        std::string error;
        EXPECT_TRUE(Screenshot::Capture((fs::path(testing::TempDir()) / name).string(), width, height, &error)) << error;
    }
    Options GameOptions() const {
        Options o;
        o.headless = true;
        o.dataDir = dataDir.string();
        o.assetsDir = (fs::path(SKEIN_SOURCE_DIR) / "assets").string();
        return o;
    }
    // Boots the game at `level` (one-based), reaches the main menu and lets the bot run `seconds`.
    void Play(Game& game, int level, float seconds) {
        ASSERT_TRUE(game.Boot()) << game.error();
        for (int step = 0; step < 4; ++step) PlayerPrefs::SetInt("crimsonlantern_guid" + std::to_string(step), 1);
        PlayerPrefs::SetInt(SaveKeys::LEVEL, level - 1);
        game.LoadFirstScene();
        for (int i = 0; i < 600 && !game.ReachedMainMenu(); ++i) game.Frame(kFrame);
        ASSERT_TRUE(game.ReachedMainMenu());
        Bot bot;
        for (int64_t f = 0; f < static_cast<int64_t>(seconds * 60.0f); ++f) {
            bot.Feed(f);
            game.Frame(kFrame);
        }
    }
};
}  // namespace

TEST_F(WorldRenderTest, Look) {
    const char* levels = std::getenv("SKEIN_LOOK_LEVELS");
    if (levels == nullptr) GTEST_SKIP();
    const float at = std::getenv("SKEIN_LOOK_AT") != nullptr ? std::strtof(std::getenv("SKEIN_LOOK_AT"), nullptr) : 4.0f;
    std::string list = levels;
    size_t start = 0;
    while (start < list.size()) {
        const size_t comma = list.find(',', start);
        const int level = std::stoi(list.substr(start, comma - start));
        start = comma == std::string::npos ? list.size() : comma + 1;
        Game game(GameOptions());
        Play(game, level, at);
        Draw();
        Save("look-" + std::to_string(level) + ".png");
        game.Shutdown();
        fs::remove_all(dataDir);
    }
}
