// The final roll as the player sees it: the runner is a round ball of yarn on the multiplier tiles,
// the tiles are labelled, and the score readout shows the multiplier reached.
#include "app/Bot.h"
#include "app/Game.h"
#include "character/StringCharacter.h"
#include "character/YarnBall.h"
#include "body/Colorizer.h"
#include "flow/FinishScript.h"
#include "platform/scene/World.h"
#include "platform/ui/TextLabel.h"
#include "support/OffscreenGameTest.h"
#include "ui/UIManager.h"
#include <algorithm>

namespace {
using RollRenderTest = OffscreenGameTest;

// Hue in degrees of a strongly coloured pixel, or −1 for a greyish one.
float Hue(float r, float g, float b) {
    const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi - lo < 0.3f * hi || hi < 40.0f) return -1.0f;
    const float d = hi - lo;
    float h = hi == r ? (g - b) / d : hi == g ? 2.0f + (b - r) / d : 4.0f + (r - g) / d;
    h *= 60.0f;
    return h < 0.0f ? h + 360.0f : h;
}
bool Outline(int r, int g, int b) { return std::max({r, g, b}) < 70; }
bool Letter(int r, int g, int b) { return std::min({r, g, b}) > 225; }
}  // namespace

// Level 3 on foot, a second into the roll: the ball has lit a few tiles. The frame is written to
// skein-final-roll.png in the test image folder.
TEST_F(RollRenderTest, TheBallRollsOverLabelledTilesAndTheReadoutShowsTheMultiplier) {
    Game game(GameOptions("A"));
    ASSERT_NO_FATAL_FAILURE(BootToMainMenu(game, 3, true));
    Bot bot;
    const StringCharacter* runner = nullptr;
    const FinishScript* tiles = nullptr;
    int64_t f = 0;
    for (; f < 60 * 60 && !(tiles != nullptr && tiles->currentBonusIndex >= 3); ++f) {
        bot.Feed(f);
        game.Frame(kFrame);
        runner = World::Get().FindObjectOfType<StringCharacter>();
        if (runner != nullptr && runner->isFinalRun && tiles == nullptr) tiles = World::Get().FindObjectOfType<FinishScript>();
    }
    ASSERT_NE(tiles, nullptr) << "the roll began";
    ASSERT_GE(tiles->currentBonusIndex, 3);
    for (int i = 0; i < 3; ++i, ++f) {
        bot.Feed(f);
        game.Frame(kFrame);
    }
    ASSERT_TRUE(runner->isFinalRun);
    const YarnBall* ball = runner->GetComponentInChildren<YarnBall>();
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->shown());

    DrawTo("skein-final-roll.png");

    ASSERT_NE(UIManager::agent, nullptr);
    ASSERT_TRUE(UIManager::agent->scoreText);
    EXPECT_EQ(UIManager::agent->scoreText->text, FinishScript::TileLabel(tiles->currentBonusIndex - 1)) << "the multiplier reached";
    EXPECT_GT(renderer.worldText().drawnLastFrame(), 5) << "tile labels and the boxes' rewards";
    // The ball, in the body's colour, below the middle of the frame (the curled figure it replaces
    // covered a sixth of this).
    const Color body = runner->GetComponent<Colorizer>()->characterColor.Evaluate(0.5f);
    const float bodyHue = Hue(body.r * 255.0f, body.g * 255.0f, body.b * 255.0f);
    ASSERT_GE(bodyHue, 0.0f);
    const auto yarn = [bodyHue](int r, int g, int b) {
        const float h = Hue(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
        return h >= 0.0f && std::min(std::abs(h - bodyHue), 360.0f - std::abs(h - bodyHue)) < 20.0f;
    };
    EXPECT_GT(Count(0.35f, 0.6f, 0.65f, 0.9f, yarn), 2000) << "the ball";
    // The tiles ahead carry white letters ringed in dark.
    EXPECT_GT(Count(0.1f, 0.35f, 0.9f, 0.6f, Outline), 80) << "the labels' outlines";
    // The letters are counted on the tiles in the road's middle: beside the road lies the theme's
    // ground, and the pale sky near the horizon is no letter either.
    EXPECT_GT(Count(0.3f, 0.35f, 0.7f, 0.6f, Letter), 15) << "the labels' letters";
    game.Shutdown();
}
