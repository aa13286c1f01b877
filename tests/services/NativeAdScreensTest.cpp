#include "content/GameScenes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "services/OriginAdsRect.h"
#include "support/GameHarness.h"
#include "ui/UIManager.h"
#include <algorithm>

namespace {
// The ads the screens' own controls open and close in the real main scene: the "load_msg" square under
// the result screens and the interstitial between levels.
class NativeAdScreensTest : public GameTest {
protected:
    Button* ButtonNamed(const char* name) {
        std::vector<Button*> buttons;
        World::Get().FindObjectsOfType(buttons, true);
        for (Button* b : buttons) {
            if (b->gameObject().name == name) return b;
        }
        return nullptr;
    }
    int Shown(const std::string& placement) {
        int n = 0;
        for (const LoggedEvent& e : log.Recent()) {
            const bool named = std::any_of(e.attributes.begin(), e.attributes.end(),
                                           [&](const auto& kv) { return kv.first == "placement" && kv.second == placement; });
            if (e.event == "ad.show" && named) ++n;
        }
        return n;
    }
};
}  // namespace

TEST_F(NativeAdScreensTest, LeavingTheRaceBoardTakesItsAdSquareAlong) {
    BootToMainMenu();
    UIManager* ui = UIManager::agent;
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(OriginAdsRect::Instance, nullptr);
    ui->DisplayChallangeEnd();
    ui->IsShowOriAds(true);  // a result screen with its square
    EXPECT_TRUE(OriginAdsRect::isLoadMsgOpened);
    EXPECT_TRUE(serviceSdkImpl->IsNativeAdShowing("load_msg"));

    Button* close = ButtonNamed("closeRaceChallange");
    ASSERT_NE(close, nullptr);
    close->Click();
    EXPECT_EQ(ui->currentScreen, ScreenType::MainMenu);
    EXPECT_FALSE(OriginAdsRect::isLoadMsgOpened);
    EXPECT_FALSE(serviceSdkImpl->IsNativeAdShowing("load_msg"));
}

TEST_F(NativeAdScreensTest, RetryAndNextOpenTheInterstitialOnTheLevelsTheScheduleNames) {
    struct Case {
        int level;  // saved "LEVEL": the one-based level to play is one more
        const char* button;
        ScreenType screen;
        int shows;
    };
    const Case cases[] = {{3, "retryButton", ScreenType::Lose, 1},
                          {4, "retryButton", ScreenType::Lose, 0},
                          {5, "nextButton", ScreenType::Win, 1},
                          {2, "nextButton", ScreenType::Win, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " at LEVEL " + std::to_string(c.level));
        TearDown();
        SetUp();
        serviceSdk.placements["plaque_mfzs"].schedule = {4, 2, 0, {}};  // levels 4, 6, 8, …
        store.SetInt("LEVEL", c.level);
        BootToMainMenu();
        UIManager::agent->SetScreen(c.screen);
        Button* button = ButtonNamed(c.button);
        ASSERT_NE(button, nullptr);
        if (c.screen == ScreenType::Win) button->transform().parent()->gameObject().SetActive(true);  // its second panel
        ASSERT_TRUE(button->IsInteractable());
        button->Click();
        Frames(2);
        EXPECT_EQ(Shown("plaque_mfzs"), c.shows);
        EXPECT_EQ(PlayerPrefs::GetInt("LEVEL", 0), c.level) << "the ad changes no progress";
    }
}

// A game that ends with the square open and a second game in the same process: the second one's first
// result screen shows its square too (what the first had open went with it).
TEST_F(NativeAdScreensTest, ASecondGameInTheProcessShowsItsSquareAgain) {
    BootToMainMenu();
    ASSERT_NE(UIManager::agent, nullptr);
    UIManager::agent->IsShowOriAds(true);
    ASSERT_TRUE(serviceSdkImpl->IsNativeAdShowing("load_msg"));

    ResetEngine();  // the whole game ends: every scene and the objects kept across loads
    Services::Reset();
    EXPECT_FALSE(OriginAdsRect::isLoadMsgOpened);
    BootToMainMenu();
    ASSERT_NE(UIManager::agent, nullptr);
    EXPECT_FALSE(serviceSdkImpl->IsNativeAdShowing("load_msg")) << "a new service SDK starts with nothing open";
    UIManager::agent->IsShowOriAds(true);
    EXPECT_TRUE(serviceSdkImpl->IsNativeAdShowing("load_msg"));
}
