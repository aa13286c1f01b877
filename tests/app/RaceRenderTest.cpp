#include "app/Bot.h"
#include "app/Game.h"
#include "character/StringCharacterAI.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "support/OffscreenGameTest.h"
#include "ui/UIManager.h"
#include <algorithm>

namespace {
// The game drawn offscreen during a race and on the race-challenge board. Each frame is written to a
// PNG in the test image folder (skein-race.png, skein-race-board.png).
using RaceRenderTest = OffscreenGameTest;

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
    ASSERT_NO_FATAL_FAILURE(BootToMainMenu(game, 10));
    Bot bot;
    Play(game, bot, 60 * 3);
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
    ASSERT_NO_FATAL_FAILURE(BootToMainMenu(game, 1));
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
