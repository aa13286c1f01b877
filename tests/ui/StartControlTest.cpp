#include "character/StringCharacter.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"
#include "ui/UIManager.h"
#include "platform/ui/UIEventSystem.h"

namespace {
// The main game scene on its main menu, where a tap outside the menu's buttons starts the run.
class StartControlTest : public GameTest {
protected:
    StringCharacter* runner = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        LoadMainSceneOnly();
        Frames(2);
        runner = World::Get().FindObjectOfType<StringCharacter>();
        ASSERT_NE(runner, nullptr);
        ASSERT_EQ(UIManager::agent->currentScreen, ScreenType::MainMenu);
    }
    // Down and up within one frame, as a quick tap lands on a slow phone.
    static void QuickTap(Vector2 at) {
        Input::FeedPointer(true, at);
        Input::FeedPointer(false, at);
        Frames(1);
    }
    static Vector2 Centre(const char* name) {
        GameObject* go = World::Get().Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go != nullptr ? go->GetComponent<RectTransform>()->screenRect().center() : Vector2();
    }
};
}  // namespace

// BACK on the race-challenge board closes it and brings the main menu back in the same frame; the
// press was the button's, so the start control does not start the run with it. The tap lands on BACK's
// right end, beside the main menu's RACE button: no menu button there catches it.
TEST_F(StartControlTest, BackOnTheRaceBoardDoesNotStartTheRun) {
    UIManager::agent->ShowRaceChanllanges();
    Frames(1);
    ASSERT_EQ(UIManager::agent->currentScreen, ScreenType::RaceChallange);
    GameObject* back = World::Get().Find("closeRaceChallange");
    ASSERT_NE(back, nullptr);
    const Rect rect = back->GetComponent<RectTransform>()->screenRect();
    const Vector2 at(rect.x + 0.88f * rect.width, rect.center().y);
    ASSERT_EQ(UIEventSystem::RaycastButton(at), back->GetComponent<Button>());
    QuickTap(at);
    EXPECT_EQ(UIManager::agent->currentScreen, ScreenType::MainMenu) << "BACK was clicked";
    EXPECT_EQ(UIEventSystem::RaycastButton(at), nullptr) << "no menu button under the finger";
    Frames(2);
    EXPECT_FALSE(runner->isPlaying);
    EXPECT_EQ(UIManager::agent->currentScreen, ScreenType::MainMenu);

    QuickTap(at);
    EXPECT_TRUE(runner->isPlaying) << "the next tap there starts the run";
}
