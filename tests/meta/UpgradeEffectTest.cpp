#include "character/RunnerFixture.h"
#include "meta/UpgradeManager.h"

namespace {

// The upgrade buttons beside the runner's scene: buy `levels` levels of speed or score with gems, as a
// player does on the main menu before the run.
class UpgradeEffectTest : public RunnerTest {
protected:
    void Buy(bool speed, int levels) {
        store.SetInt(SaveKeys::GEMS, 1000000);
        UpgradeManager* upgrades = nullptr;
        Build([&] { upgrades = GameObject::Create("Upgrades")->AddComponent<UpgradeManager>(); });
        Frames(1, kStep);
        for (int i = 0; i < levels; ++i) {
            if (speed) {
                upgrades->UpgradeSpeed();
            } else {
                upgrades->UpgradeScore();
            }
        }
    }
};

// On a flat road the run settles on its base speed; bought speed levels add level/40 to it, so the
// same stretch of time covers more road.
TEST_F(UpgradeEffectTest, BoughtSpeedLevelsCarryTheRunnerFurtherInTheNextRun) {
    const int bought[] = {0, 10, 39};
    float covered[3] = {};
    for (int k = 0; k < 3; ++k) {
        TearDown();
        SetUp();
        BuildScene();
        Buy(true, bought[k]);
        runner->StartPlaying();
        Seconds(2.0f, kStep);  // past the start-up ease
        const float from = runner->transform().position().z;
        Seconds(3.0f, kStep);
        covered[k] = runner->transform().position().z - from;
        EXPECT_EQ(store.GetInt(SaveKeys::SPEED_LVL, 1), 1 + bought[k]);
    }
    for (int k = 1; k < 3; ++k) {
        const float expected = 3.0f * static_cast<float>(bought[k]) / 40.0f;
        EXPECT_NEAR(covered[k] - covered[0], expected, 0.1f) << bought[k] << " levels bought";
    }
}

// Each scoring pickup adds the score level: two bought levels make a yarn worth 3.
TEST_F(UpgradeEffectTest, BoughtScoreLevelsRaiseWhatAPickupScores) {
    for (const int levels : {0, 2}) {
        TearDown();
        SetUp();
        BuildScene();
        Buy(false, levels);
        runner->StartPlaying();
        Frames(2, kStep);
        const int before = game->Score();
        PickupAtRunner("Yarn", "Untagged", StringCharacter::kYarnLayer);
        Frames(2, kStep);
        EXPECT_EQ(game->Score() - before, 1 + levels) << levels << " levels bought";
    }
}

}  // namespace
