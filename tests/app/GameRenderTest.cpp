#include "app/Bot.h"
#include "app/Game.h"
#include "body/StringEmitter.h"
#include "body/StringPart.h"
#include "platform/physics/LayerMask.h"
#include "character/StringCharacter.h"
#include "platform/scene/World.h"
#include "flow/SaveKeys.h"
#include "meta/ChestRoomController.h"
#include "frontend/GlRenderer.h"
#include "frontend/Screenshot.h"
#include "frontend/UiDrawer.h"
#include "frontend/Window.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PlayerPrefs.h"
#include "support/OffscreenHarness.h"
#include <string>
#include "platform/ui/TextLabel.h"
#include "platform/render/Camera.h"
#include "flow/GameManager.h"
#include "ui/UIManager.h"
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {
// Marks the first-time guides seen, as on any start after the first few.
void SeeTheGuides() {
    for (int step = 0; step < 4; ++step) PlayerPrefs::SetInt("crimsonlantern_guid" + std::to_string(step), 1);
}

namespace fs = std::filesystem;

// The real game drawn offscreen, frame by frame, as a player would see it at 270 × 480.
class GameRenderTest : public OffscreenTest {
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
        dataDir = fs::temp_directory_path() / ("skein-render-" + std::to_string(::getpid()));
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
    // Pixels (from the top-left) inside a box given in fractions of the frame that satisfy `test`.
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
};

bool Yarn(int r, int g, int b) { return std::max({r, g, b}) - std::min({r, g, b}) > 90; }          // a strong colour
bool Road(int r, int g, int b) { return r > 150 && std::abs(r - g) < 20 && std::abs(g - b) < 25; }   // light grey
bool White(int r, int g, int b) { return r > 235 && g > 235 && b > 235; }
bool Gold(int r, int g, int b) { return r > 200 && g > 140 && b < 110; }
}  // namespace

TEST_F(GameRenderTest, TheMainMenuAndARunOfLevelOneLookLikeTheGame) {
    Options o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.assetsDir = (fs::path(SKEIN_SOURCE_DIR) / "assets").string();
    Game game(o);
    ASSERT_TRUE(game.Boot()) << game.error();
    SeeTheGuides();  // a returning player: no first-time guide masks the view
    game.LoadFirstScene();
    for (int i = 0; i < 600 && !game.ReachedMainMenu(); ++i) game.Frame(kFrame);
    ASSERT_TRUE(game.ReachedMainMenu());
    for (int i = 0; i < 30; ++i) game.Frame(kFrame);

    Draw();
    EXPECT_GT(Count(0.2f, 0.08f, 0.8f, 0.2f, White), 50) << "the level caption and the milestone bar at the top";
    EXPECT_GT(Count(0.3f, 0.55f, 0.7f, 0.8f, Yarn), 100) << "the runner's yarn below the middle";

    Bot bot;
    for (int64_t f = 0; f < 60 * 3; ++f) {
        bot.Feed(f);
        game.Frame(kFrame);
    }
    ASSERT_NE(UIManager::agent, nullptr);
    ASSERT_EQ(UIManager::agent->currentScreen, ScreenType::Gameplay);
    Draw();
    EXPECT_GT(Count(0.3f, 0.5f, 0.7f, 0.8f, Yarn), 100) << "the runner's yarn around the centre";
    EXPECT_GT(Count(0.0f, 0.85f, 1.0f, 1.0f, Road), 500) << "the road below the runner";
    EXPECT_GT(Count(0.1f, 0.05f, 0.9f, 0.18f, Gold), 20) << "the level bar at the top";
    game.Shutdown();
}

// Group B's bonus level 5 is ridden on the motorcycle: two seconds into the run the red string bike
// and its dark tyres show under the runner, the road around it. The frame is written to
// skein-riding.png in the test's temporary folder.
TEST_F(GameRenderTest, TheRunnerRidesTheMotorcycleOnABonusLevel) {
    Options o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.assetsDir = (fs::path(SKEIN_SOURCE_DIR) / "assets").string();
    o.group = "B";
    Game game(o);
    ASSERT_TRUE(game.Boot()) << game.error();
    PlayerPrefs::SetInt(SaveKeys::LEVEL, 4);
    game.LoadFirstScene();
    for (int i = 0; i < 600 && !game.ReachedMainMenu(); ++i) game.Frame(kFrame);
    ASSERT_TRUE(game.ReachedMainMenu());
    Bot bot;
    for (int64_t f = 0; f < 60 * 6; ++f) {
        bot.Feed(f);
        game.Frame(kFrame);
    }
    ASSERT_EQ(UIManager::agent->currentScreen, ScreenType::Gameplay);
    Draw();
    const fs::path png = fs::path(testing::TempDir()) / "skein-riding.png";
    std::string error;
    EXPECT_TRUE(Screenshot::Capture(png.string(), width, height, &error)) << error;
    auto bikeRed = [](int r, int g, int b) { return r > 150 && g < 110 && b < 100 && r - g > 80; };
    auto tyre = [](int r, int g, int b) { return std::max({r, g, b}) < 75; };
    EXPECT_GT(Count(0.25f, 0.5f, 0.75f, 0.95f, bikeRed), 80) << "the bike's red frame under the runner";
    EXPECT_GT(Count(0.25f, 0.5f, 0.75f, 0.95f, tyre), 60) << "its dark tyres";
    EXPECT_GT(Count(0.3f, 0.45f, 0.7f, 0.85f, Yarn), 100) << "the rider's yarn";
    game.Shutdown();
}

// The chest room after a win with three keys, three boxes opened: nine chests in a 3 × 3 grid, the
// opened ones warm-coloured with their reward and a check mark, the others closed. The frame is written
// to skein-chest-room.png in the test's temporary folder.
TEST_F(GameRenderTest, TheChestRoomShowsNineBoxesWithTheOpenedOnesRewards) {
    Options o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.assetsDir = (fs::path(SKEIN_SOURCE_DIR) / "assets").string();
    Game game(o);
    ASSERT_TRUE(game.Boot()) << game.error();
    game.LoadFirstScene();
    for (int i = 0; i < 600 && !game.ReachedMainMenu(); ++i) game.Frame(kFrame);
    ASSERT_TRUE(game.ReachedMainMenu());
    PlayerPrefs::SetInt(SaveKeys::KEYS_COUNT, 3);
    UIManager::agent->EnableChestRoom();
    game.Frame(kFrame);
    ChestRoomController* room = ChestRoomController::ins();
    ASSERT_NE(room, nullptr);
    for (const int b : {0, 4, 8}) room->LootboxSelected(b);
    for (int i = 0; i < 60; ++i) game.Frame(kFrame);  // the open animations play out

    Draw();
    const fs::path png = fs::path(testing::TempDir()) / "skein-chest-room.png";
    std::string error;
    EXPECT_TRUE(Screenshot::Capture(png.string(), width, height, &error)) << error;
    // Each box's centre, in fractions of the frame from the top-left: the grid's columns and rows.
    auto chest = [](int r, int g, int b) { return r > 120 && r < 235 && g > 60 && g < 180 && b < 110 && r - b > 70; };
    auto openChest = [](int r, int g, int b) { return r > 195 && g > 140 && g < 185 && b > 70 && b < 110; };
    const float xs[] = {0.236f, 0.5f, 0.764f};
    const float ys[] = {0.276f, 0.422f, 0.568f};
    for (int b = 0; b < 9; ++b) {
        const float x = xs[b % 3], y = ys[b / 3];
        const bool opened = b == 0 || b == 4 || b == 8;
        EXPECT_GT(Count(x - 0.1f, y - 0.06f, x + 0.1f, y + 0.06f, chest), 150) << "box " << b << " is drawn";
        if (opened) {
            EXPECT_GT(Count(x - 0.1f, y - 0.06f, x + 0.1f, y + 0.06f, openChest), 150) << "box " << b << " is open";
        } else {
            EXPECT_LT(Count(x - 0.1f, y - 0.06f, x + 0.1f, y + 0.06f, openChest), 20) << "box " << b << " is closed";
        }
    }
    game.Shutdown();
}

// Level 12 teaches the rope swing: halfway across its first gap the runner hangs from the rope it threw,
// seen by the swing camera. The frame is written to skein-swing.png in the test's temporary folder.
TEST_F(GameRenderTest, TheRunnerHangsFromItsRopeOverTheGap) {
    Options o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.assetsDir = (fs::path(SKEIN_SOURCE_DIR) / "assets").string();
    Game game(o);
    ASSERT_TRUE(game.Boot()) << game.error();
    PlayerPrefs::SetInt(SaveKeys::LEVEL, 11);
    game.LoadFirstScene();
    for (int i = 0; i < 600 && !game.ReachedMainMenu(); ++i) game.Frame(kFrame);
    ASSERT_TRUE(game.ReachedMainMenu());
    Bot bot;
    const StringCharacter* runner = nullptr;
    int64_t f = 0;
    for (; f < 60 * 20 && !(runner != nullptr && runner->isSwinging); ++f) {
        bot.Feed(f);
        game.Frame(kFrame);
        runner = World::Get().FindObjectOfType<StringCharacter>();
    }
    ASSERT_NE(runner, nullptr);
    ASSERT_TRUE(runner->isSwinging) << "the first swing of the level";
    for (int i = 0; i < 24; ++i, ++f) {  // about halfway across, the camera settled on the swing
        bot.Feed(f);
        game.Frame(kFrame);
    }
    ASSERT_TRUE(runner->isSwinging);

    Draw();
    const fs::path png = fs::path(testing::TempDir()) / "skein-swing.png";
    std::string error;
    EXPECT_TRUE(Screenshot::Capture(png.string(), width, height, &error)) << error;
    // The swing camera looks from the left and behind: the runner right of the middle, its rope rising
    // from its hand to the knot at the top.
    EXPECT_GT(Count(0.5f, 0.55f, 0.8f, 0.75f, Yarn), 300) << "the runner's yarn body";
    EXPECT_GT(Count(0.55f, 0.15f, 0.8f, 0.55f, Yarn), 150) << "the rope above the runner";
    EXPECT_GT(Count(0.55f, 0.0f, 0.85f, 0.1f, [](int r, int g, int b) { return r > 120 && g < 80 && b < 100; }), 20)
        << "the knot the rope is tied to";
    game.Shutdown();
}

// Gems picked up during a run fly over the HUD to the gem counter at the top right, and the win screen
// counts the score up. Both frames are written to the test's temporary folder (skein-gems-flying.png,
// skein-win-count-up.png).
TEST_F(GameRenderTest, GemsFlyToTheCounterAndTheWinScreenCountsTheScoreUp) {
    Options o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.assetsDir = (fs::path(SKEIN_SOURCE_DIR) / "assets").string();
    Game game(o);
    ASSERT_TRUE(game.Boot()) << game.error();
    game.LoadFirstScene();
    for (int i = 0; i < 600 && !game.ReachedMainMenu(); ++i) game.Frame(kFrame);
    ASSERT_TRUE(game.ReachedMainMenu());
    Bot bot;
    for (int64_t f = 0; f < 60 * 2; ++f) {
        bot.Feed(f);
        game.Frame(kFrame);
    }
    UIManager* ui = UIManager::agent;
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->currentScreen, ScreenType::Gameplay);
    // Five gems picked up a moment apart just ahead of the runner.
    const Vector3 ahead = Camera::main()->transform().position() + Camera::main()->transform().forward() * 12.0f;
    for (int k = 0; k < 5; ++k) {
        ui->CreateScreenDiamond(ahead);
        for (int i = 0; i < 6; ++i) game.Frame(kFrame);
    }
    Draw();
    std::string error;
    EXPECT_TRUE(Screenshot::Capture((fs::path(testing::TempDir()) / "skein-gems-flying.png").string(), width, height, &error)) << error;
    auto gemBlue = [](int r, int g, int b) { return b > 170 && b > r + 50 && g > 90; };
    // The path from the middle of the screen to the counter (top right): gems on the way, not only at the ends.
    EXPECT_GT(Count(0.55f, 0.05f, 0.95f, 0.4f, gemBlue), 40) << "gems on their way up to the counter";
    EXPECT_EQ(ui->gemsInFlight(), 5);

    const int score = GameManager::agent->Score();
    GameManager::agent->Win(0.0f, 25);
    for (int i = 0; i < 60; ++i) game.Frame(kFrame);  // the win screen shows at 0.5 s; the count runs from 0.5 s
    ASSERT_EQ(ui->currentScreen, ScreenType::Win);
    for (int i = 0; i < 25; ++i) game.Frame(kFrame);
    const int shown = std::stoi(ui->endScore->text);
    EXPECT_GT(shown, score) << "counting";
    EXPECT_LT(shown, score + 25) << "not there yet";
    Draw();
    EXPECT_TRUE(Screenshot::Capture((fs::path(testing::TempDir()) / "skein-win-count-up.png").string(), width, height, &error)) << error;
    EXPECT_GT(Count(0.2f, 0.1f, 0.8f, 0.2f, Gold), 50) << "the title";
    EXPECT_GT(Count(0.3f, 0.25f, 0.7f, 0.36f, White), 20) << "the score being counted";

    // The hat offer: the offered hat's model stands in front of the camera, seen through the panel.
    ui->ReportHatOffer(6);
    ui->ShowHatOffer();
    for (int i = 0; i < 20; ++i) game.Frame(kFrame);
    Draw();
    EXPECT_TRUE(Screenshot::Capture((fs::path(testing::TempDir()) / "skein-hat-offer.png").string(), width, height, &error)) << error;
    ASSERT_FALSE(ui->hatsModels.empty());
    EXPECT_TRUE(ui->hatsModels[0]->activeInHierarchy());
    game.Shutdown();
}

// Cut apart mid-run: every part of the runner is torn at once, as a deadly hazard tears them, with no
// yarn left ahead to heal it. The string runs out, the runner collapses and the lose screen comes. Its
// loose strings lie where they fell; none goes on growing from the fallen body or stretching down
// through the road. The frame five seconds after the collapse is written to skein-lose-screen.png in
// the test's temporary folder.
TEST_F(GameRenderTest, TheLoseScreenShowsTheFallenStringsLyingOnTheRoad) {
    Options o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.assetsDir = (fs::path(SKEIN_SOURCE_DIR) / "assets").string();
    o.group = "A";  // on foot
    Game game(o);
    ASSERT_TRUE(game.Boot()) << game.error();
    SeeTheGuides();
    game.LoadFirstScene();
    for (int i = 0; i < 600 && !game.ReachedMainMenu(); ++i) game.Frame(kFrame);
    ASSERT_TRUE(game.ReachedMainMenu());
    Bot bot;
    bot.steers = false;
    for (int64_t f = 0; f < 60; ++f) {
        bot.Feed(f);
        game.Frame(kFrame);
    }
    auto* runner = World::Get().FindObjectOfType<StringCharacter>();
    ASSERT_NE(runner, nullptr);
    ASSERT_TRUE(runner->isPlaying);
    // No yarn ahead heals it again.
    const int yarnLayer = LayerMask::NameToLayer("Yarn");
    for (const auto& owned : World::Get().objects()) {
        if (owned->layer == yarnLayer || owned->CompareTag("Super Rope")) owned->SetActive(false);
    }
    for (const Ref<StringPart>& part : runner->stringParts) {
        if (StringPart* p = part.get()) {
            p->isDead = true;
            p->killed = true;
            p->ScheduleDecay(0.0f, 0.6f);
        }
    }
    for (int i = 0; i < 60 * 6; ++i) game.Frame(kFrame);
    ASSERT_NE(UIManager::agent, nullptr);
    ASSERT_EQ(UIManager::agent->currentScreen, ScreenType::Lose);
    EXPECT_FALSE(runner->isPlaying);

    // Every loose string has been let go: none grows on from the body.
    for (const Ref<StringPart>& part : runner->stringParts) {
        const StringEmitter* emitter = part ? part->stringEmitter.get() : nullptr;
        ASSERT_NE(emitter, nullptr);
        EXPECT_FALSE(emitter->canEmit) << part->gameObject().name << " still emits";
        EXPECT_FALSE(emitter->stringEffect) << part->gameObject().name << " still draws a string";
    }
    Draw();
    std::string error;
    EXPECT_TRUE(Screenshot::Capture((fs::path(testing::TempDir()) / "skein-lose-screen.png").string(), width, height, &error)) << error;
    // Above the far road there is only sky: a string stretching down from the fallen body, as seen from
    // the camera behind it, would stand up the middle of the frame to its top.
    EXPECT_LT(Count(0.3f, 0.0f, 0.7f, 0.18f, Yarn), 30) << "a string standing up to the top of the frame";
    game.Shutdown();
}
