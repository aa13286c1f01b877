// The world around the track as a player sees it, drawn offscreen from the real game: each theme's
// ground and scenery below and beside the road, blob shadows under the runner and the pickups, and a
// hazard that reads as one. Frames are written as PNGs to the test's temporary folder.
#include "app/Bot.h"
#include "app/Game.h"
#include "flow/SaveKeys.h"
#include "frontend/GlRenderer.h"
#include "frontend/Screenshot.h"
#include "frontend/UiDrawer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/World.h"
#include "platform/store/PlayerPrefs.h"
#include "support/AllocationCounter.h"
#include "support/OffscreenHarness.h"
#include <algorithm>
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

namespace {
bool Meadow(int r, int g, int b) { return g > r + 20 && g > b + 30; }             // the Morning theme's green ground
bool Warning(int r, int g, int b) { return r > 200 && g > 150 && b < 100; }     // a cutting piece's yellow
bool Stripe(int r, int g, int b) { return r < 70 && g < 70 && b < 80; }          // ... and its dark stripes
}  // namespace

// Level 3 is in the Morning theme: four seconds in, the road runs over a green meadow with trees beside
// it, the scissors ahead wear warning stripes, and the runner, the yarn and the gems cast blob shadows.
// The scenery's meshes do not exist until the first frame is drawn. The frame is written to skein-world.png.
TEST_F(WorldRenderTest, AThemedLevelShowsItsWorldShadowsAndAHazardThatReads) {
    Game game(GameOptions());
    Play(game, 3, 4.0f);
    GameObject* world = World::Get().Find("Morning Environment");
    ASSERT_NE(world, nullptr) << "the level's theme switched its world on";
    std::vector<MeshFilter*> filters;
    for (Transform* child : world->transform().children()) filters.push_back(child->gameObject().GetComponent<MeshFilter>());
    for (MeshFilter* f : filters) {
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->sharedMesh == nullptr) << "a run that has not drawn has built no scenery";
    }

    Draw();
    Save("skein-world.png");
    size_t vertices = 0;
    for (MeshFilter* f : filters) vertices += f->sharedMesh != nullptr ? f->sharedMesh->vertices.size() : 0;
    EXPECT_GT(vertices, 1000u) << "the ground and the props were built for the frame";
    EXPECT_GT(Count(0.0f, 0.25f, 0.2f, 0.8f, Meadow) + Count(0.8f, 0.25f, 1.0f, 0.8f, Meadow), 2000)
        << "the meadow beside the road";
    EXPECT_GT(Count(0.0f, 0.15f, 1.0f, 0.9f, Warning), 40) << "the scissors' warning yellow";
    EXPECT_GT(Count(0.0f, 0.15f, 1.0f, 0.9f, Stripe), 40) << "the scissors' dark stripes";
    EXPECT_GE(renderer.shadowsDrawn(), 5) << "the runner, yarn and gems in view cast shadows";

    // Drawn again, the world, its shadows and the fading pieces allocate nothing.
    renderer.Render(width, height);
    const long long before = AllocationCounter::Count();
    renderer.Render(width, height);
    renderer.Render(width, height);
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    game.Shutdown();
}
