#include "content/GameScenes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "services/OriginAdsRect.h"
#include "support/GameHarness.h"
#include "ui/UIManager.h"

namespace {
// The "load_msg" square under the result screens, switched by the screens' own controls in the real
// main scene.
class NativeAdScreensTest : public GameTest {};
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

    Button* close = nullptr;
    std::vector<Button*> buttons;
    World::Get().FindObjectsOfType(buttons, false);
    for (Button* b : buttons) {
        if (b->gameObject().name == "closeRaceChallange") close = b;
    }
    ASSERT_NE(close, nullptr);
    close->Click();
    EXPECT_EQ(ui->currentScreen, ScreenType::MainMenu);
    EXPECT_FALSE(OriginAdsRect::isLoadMsgOpened);
    EXPECT_FALSE(serviceSdkImpl->IsNativeAdShowing("load_msg"));
}
