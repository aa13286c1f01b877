// The moving hazards and the power-ups as a player sees them, drawn offscreen from the real game: a push
// wall with its number in front of the runner, and a power-up's icon on the HUD. Each frame is written
// to a PNG in the test image folder (skein-push-wall.png, skein-power-up-icon.png).
#include "app/Bot.h"
#include "app/Game.h"
#include "character/StringCharacter.h"
#include "platform/scene/World.h"
#include "support/OffscreenGameTest.h"
#include "track/NumberLabel.h"
#include "track/PowerUpsController.h"
#include "track/PushWall.h"
#include "ui/UIManager.h"
#include <algorithm>

namespace {
using HazardRenderTest = OffscreenGameTest;

bool White(int r, int g, int b) { return r > 225 && g > 225 && b > 225; }
bool Strong(int r, int g, int b) { return std::max({r, g, b}) - std::min({r, g, b}) > 90; }
}  // namespace

// Level 31 opens with push walls: the bot runs to the first, and the frame shows the wall across the
// road with its number in white digits while the runner pushes it.
TEST_F(HazardRenderTest, APushWallShowsItsNumber) {
    Game game(GameOptions());
    ASSERT_NO_FATAL_FAILURE(BootToMainMenu(game, 31));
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
    DrawTo("skein-push-wall.png");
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
    ASSERT_NO_FATAL_FAILURE(BootToMainMenu(game, 1));
    Bot bot;
    Play(game, bot, 60 * 2);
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
    Play(game, bot, 60, 200);
    DrawTo("skein-power-up-icon.png");
    EXPECT_GT(Count(0.0f, 0.1f, 0.18f, 0.5f, Strong), before + 100) << "the shield's icon at the left";
    game.Shutdown();
}
