#include "app/Game.h"
#include "content/GameScenes.h"
#include "frontend/AdScreen.h"
#include "platform/sdk/LocalServiceSdk.h"
#include "platform/sdk/Services.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GuideOverlay.h"
#include "platform/ui/TextLabel.h"
#include "services/GameAnalitycsManager.h"
#include "services/RewardedVideoManager.h"
#include "services/_Settings.h"
#include "support/OffscreenGameTest.h"
#include "support/HeadlessGame.h"
#include "ui/UIManager.h"
#include <algorithm>
#include <filesystem>

namespace {
namespace fs = std::filesystem;

// The publisher edition's screens drawn offscreen from the real game at 270 × 480. Each test writes
// its frames as PNGs in the test image folder (the path is printed) for a person to look at.
class ServicesRenderTest : public OffscreenGameTest {
protected:
    std::unique_ptr<Game> game;

    void SetUp() override {
        GuideOverlay::Shared().Reset();
        OffscreenGameTest::SetUp();
    }
    void TearDown() override {
        if (game) game->Shutdown();
        game.reset();
        OffscreenGameTest::TearDown();
        GuideOverlay::Shared().Reset();
    }
    // Boots the game (not yet started); `guidesSeen` makes it a returning player's start.
    void Boot(bool guidesSeen) {
        game = std::make_unique<Game>(GameOptions());
        ASSERT_TRUE(game->Boot()) << game->error();
        if (guidesSeen) SeeTheGuides();
    }
    void ToMainMenu() {
        ASSERT_TRUE(StartToMainMenu(*game, 900));
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) game->Frame(kFrame);
    }
};

bool White(int r, int g, int b) { return r > 225 && g > 225 && b > 225; }
bool Gold(int r, int g, int b) { return r > 200 && g > 160 && b < 110; }
bool Dark(int r, int g, int b) { return r < 60 && g < 60 && b < 70; }
}  // namespace

// A first start waiting for the remote configuration's answer (a second, as services.json has it): the
// loading screen shows "LOADING" while its dots grow (loading_1.png, loading_3.png).
TEST_F(ServicesRenderTest, TheLoadingScreenShowsLoadingWithGrowingDots) {
    Boot(true);
    game->LoadFirstScene();
    TextLabel* label = nullptr;
    for (int i = 0; i < 300 && label == nullptr; ++i) {
        game->Frame(kFrame);
        if (SceneManager::GetActiveScene().buildIndex == GameScenes::kLoading && GameAnalitycsManager::agent != nullptr) {
            label = GameAnalitycsManager::agent->debugStatus.get();
        }
    }
    ASSERT_NE(label, nullptr) << "the loading scene has its label";
    auto drawWhen = [&](const char* text, const char* png) {
        for (int i = 0; i < 60 && label->text != text; ++i) game->Frame(kFrame);
        ASSERT_EQ(label->text, text);
        DrawTo(png);
    };
    // The label's box: centred, a little below the middle.
    const float x0 = 0.25f, y0 = 0.58f, x1 = 0.75f, y1 = 0.65f;
    drawWhen("LOADING.", "loading_1.png");
    const int one = Count(x0, y0, x1, y1, White);
    EXPECT_GT(one, 150) << "the word is drawn";
    EXPECT_GT(Count(0.2f, 0.3f, 0.8f, 0.4f, Gold), 150) << "the title above it";
    EXPECT_GT(Count(0.0f, 0.0f, 1.0f, 1.0f, Dark), width * height / 2) << "on the dark backdrop, not a blank frame";
    drawWhen("LOADING...", "loading_3.png");
    const int three = Count(x0, y0, x1, y1, White);
    EXPECT_GT(three, one) << "two more dots";
}

// The settings panel over the main menu, all switches on (settings.png).
TEST_F(ServicesRenderTest, TheSettingsPanelShowsItsSwitchesAndPages) {
    Boot(true);
    ToMainMenu();
    ASSERT_NE(UIManager::agent, nullptr);
    auto* panel = UIManager::agent->gameObject().GetComponentInChildren<_Settings>(true);
    ASSERT_NE(panel, nullptr);
    panel->gameObject().SetActive(true);  // as the menu's settings button does
    Run(0.2f);
    DrawTo("settings.png");
    // The switch row near the top of the panel: vibration and music in the enabled gold, sound white.
    EXPECT_GT(Count(0.15f, 0.25f, 0.35f, 0.33f, Gold), 100) << "vibration on";
    EXPECT_GT(Count(0.65f, 0.25f, 0.85f, 0.33f, Gold), 100) << "music on";
    EXPECT_GT(Count(0.42f, 0.25f, 0.58f, 0.33f, White), 100) << "sound on";
    EXPECT_GT(Count(0.2f, 0.44f, 0.8f, 0.55f, [](int r, int, int b) { return b > 200 && r < 100; }), 500)
        << "the privacy and agreement buttons";
}

// A rewarded video in the window: the ad stand-in covers the game with the placement's name and its
// countdown, then shows its close control (ad_rewarded.png, ad_rewarded_close.png).
TEST_F(ServicesRenderTest, TheSimulatedRewardedVideoCoversTheGame) {
    Boot(true);
    auto* ads = dynamic_cast<LocalServiceSdk*>(&Services::ServiceSdk());
    ASSERT_NE(ads, nullptr);
    AdScreen::Attach(*ads);
    ToMainMenu();
    Run(1.5f);  // the placement is ready a moment after start
    ASSERT_NE(RewardedVideoManager::agent, nullptr);
    const int gems = PlayerPrefs::GetInt("GEMS", 0);
    RewardedVideoManager::agent->Get200Gems();
    Run(1.0f);
    ASSERT_EQ(AdScreen::OpenCount(), 1);
    DrawTo("ad_rewarded.png");
    EXPECT_GT(Count(0.0f, 0.0f, 1.0f, 1.0f, Dark), width * height / 3) << "the backdrop covers the game";
    EXPECT_GT(Count(0.02f, 0.02f, 0.2f, 0.06f, Gold), 40) << "the AD badge";
    EXPECT_GT(Count(0.1f, 0.25f, 0.9f, 0.32f, Gold), 60) << "the stand-in's title";
    EXPECT_GT(Count(0.1f, 0.42f, 0.9f, 0.47f, White), 80) << "the placement's name";
    EXPECT_LT(Count(0.83f, 0.02f, 0.97f, 0.08f, White), 150) << "no close control yet";

    Run(2.2f);
    DrawTo("ad_rewarded_close.png");
    EXPECT_GT(Count(0.83f, 0.02f, 0.97f, 0.08f, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; }), 150)
        << "the close control";
    EXPECT_EQ(PlayerPrefs::GetInt("GEMS", 0), gems) << "nothing paid before the close";
    AdScreen* screen = nullptr;
    for (const Canvas* c : Canvas::InDrawOrder()) {
        if (auto* s = c->gameObject().GetComponent<AdScreen>()) screen = s;
    }
    ASSERT_NE(screen, nullptr);
    screen->Close();
    Run(3.0f);  // the gems fly to the counter
    EXPECT_EQ(AdScreen::OpenCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_GE(PlayerPrefs::GetInt("GEMS", 0), gems + 200) << "the 200 gems of a watched video";
    AdScreen::Detach(*ads);
}

// A first start: the guide darkens the main menu except around what it points at (guide.png).
TEST_F(ServicesRenderTest, TheFirstGuideMasksTheMenuAroundItsStep) {
    Boot(false);
    ToMainMenu();
    Run(0.5f);
    ASSERT_TRUE(GuideOverlay::Shared().IsShowing());
    DrawTo("guide.png");
    std::vector<Rect> holes;
    GuideOverlay::Shared().Holes({static_cast<float>(width), static_cast<float>(height)}, holes);
    ASSERT_FALSE(holes.empty());
    auto brightness = [&](float x0, float y0, float x1, float y1) {
        long sum = 0, n = 0;
        for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) {
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
                const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
                sum += pixels[i] + pixels[i + 1] + pixels[i + 2];
                ++n;
            }
        }
        return n > 0 ? static_cast<double>(sum) / static_cast<double>(n) : 0.0;
    };
    const Rect& hole = holes[0];  // pixels from the bottom-left; the frame's rows run from the top
    const double inside = brightness(hole.x + 2, height - hole.yMax() + 2, hole.xMax() - 2, height - hole.y - 2);
    const double outside = brightness(0, 0, static_cast<float>(width), 20);
    EXPECT_GT(inside, 2.0 * outside) << "the step stands out of the darkened menu";
}
