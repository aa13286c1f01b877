#include "RunnerFixture.h"
#include "track/BonusBox.h"

namespace {

Color ColorOf(const GameObject& pickup) {
    return pickup.GetComponentInChildren<MeshRenderer>(true)->sharedMaterial()->GetColor(Material::kBaseColor);
}

// A yarn (layer 12) takes the body's colour in, heals the first damaged part, grows and thickens the
// body, scores and vibrates, and is gone: one yarn counts once, though every volume of the runner
// touches it.
TEST_F(RunnerTest, YarnHealsColoursGrowsAndScoresOnce) {
    store.SetInt(SaveKeys::SCORE_LVL, 3);
    Play();
    Mark(10, 0.5f);
    Mark(8, 0.5f);
    GameObject* yarn = PickupAtRunner("Yarn", "Untagged", StringCharacter::kYarnLayer, Color::red());
    Frames(2, kStep);
    EXPECT_FALSE(yarn->activeSelf());
    EXPECT_NEAR(runner->scaleTarget, 0.1f, 1e-6f);
    EXPECT_EQ(game->Score(), 3);
    EXPECT_EQ(ui->screenTextCount, 1);
    EXPECT_EQ(ui->lastScreenText, "+3");
    EXPECT_EQ(Pulses(HapticType::Medium), 1);
    // The whole body took the colour in at the bottom.
    EXPECT_EQ(runner->GetComponent<Colorizer>()->characterColors[0], Color::red());
    Seconds(0.6f, kStep);
    EXPECT_FLOAT_EQ(Part(10).fillMultiplier, 1.0f) << "the head first";
    EXPECT_FLOAT_EQ(Part(8).fillMultiplier, 0.5f) << "one slot per yarn";
    const auto* tube = Part(4).transform().GetChild(0)->gameObject().GetComponent<TubeGenerator>();
    EXPECT_NEAR(tube->size, 0.13f + 0.1f * (0.1f / runner->maxScaleReachingTime), 1e-5f);
}

// A hurt runner's yarn colour covers a stretch that grows with the hurt instead of pushing in a band.
TEST_F(RunnerTest, HurtRunnerTakesYarnColourOverAStretch) {
    Play();
    runner->health = 0.5f;  // (1 − 0.5) × 7 = 3.5 → entries 0–4
    auto& colors = runner->GetComponent<Colorizer>()->characterColors;
    const Color sixth = colors[5];
    const size_t count = colors.size();
    PickupAtRunner("Yarn", "Untagged", StringCharacter::kYarnLayer, Color::green());
    Frames(2, kStep);
    for (size_t i = 0; i <= 4; ++i) EXPECT_EQ(colors[i], Color::green()) << i;
    EXPECT_EQ(colors[5], sixth);
    EXPECT_EQ(colors.size(), count);
}

// A super rope heals and scores like a yarn but grows by 0.075.
TEST_F(RunnerTest, SuperRopeHealsAndGrowsByLess) {
    Play();
    runner->scaleTarget = 1.0f;
    runner->scale = 1.0f;
    Mark(5, 0.3f);
    GameObject* rope = PickupAtRunner("Super Rope", "Super Rope", 0, Color::green());
    Frames(2, kStep);
    EXPECT_FALSE(rope->activeSelf());
    EXPECT_NEAR(runner->scaleTarget, 1.075f, 1e-5f);
    EXPECT_EQ(game->Score(), 1);
    EXPECT_EQ(runner->GetComponent<Colorizer>()->characterColors[0], ColorOf(*rope));
    Seconds(0.6f, kStep);
    EXPECT_FLOAT_EQ(Part(5).fillMultiplier, 1.0f);
}

// A gem is credited through the UI, bursts, scores the multiplier and ticks the phone once.
TEST_F(RunnerTest, GemIsCollectedOnce) {
    store.SetInt(SaveKeys::SCORE_LVL, 2);
    Play();
    GameObject* gem = PickupAtRunner("Gem", "Gem");
    Frames(2, kStep);
    EXPECT_FALSE(gem->activeSelf());
    EXPECT_EQ(ui->collectedGems, 1);
    EXPECT_EQ(store.GetInt(SaveKeys::GEMS), 1);
    EXPECT_EQ(game->Score(), 2);
    EXPECT_EQ(presentation->gemSparkles, 1);
    EXPECT_EQ(Pulses(HapticType::Selection), 1);
    EXPECT_EQ(runner->scaleTarget, 0.0f) << "gems do not grow the body";
}

// A brick wall costs 0.25 of growth (never below 0) the first time any of the runner's volumes touches
// it, and nothing after.
struct BrickCase {
    float before, after;
};
class RunnerBrickWallTest : public RunnerTest, public ::testing::WithParamInterface<BrickCase> {};

TEST_P(RunnerBrickWallTest, BrickWallCostsGrowthOnce) {
    const BrickCase& c = GetParam();
    Play();
    runner->scaleTarget = runner->scale = c.before;
    GameObject* wall = PickupAtRunner("Bricks", "BrickWall");
    Frames(2, kStep);
    EXPECT_NEAR(runner->scaleTarget, c.after, 1e-6f) << c.before;
    EXPECT_EQ(wall->tag, "Untagged");
    EXPECT_EQ(Pulses(HapticType::Heavy), 1);
    // Out of reach and back into it.
    wall->transform().SetPosition(runner->transform().position() + Vector3(0, 20, 0));
    Frames(2, kStep);
    wall->transform().SetPosition(runner->transform().position() + Vector3(0, 1, 0.3f));
    Frames(2, kStep);
    EXPECT_NEAR(runner->scaleTarget, std::max(0.0f, c.after), 1e-6f) << "counted once";
    EXPECT_EQ(Pulses(HapticType::Heavy), 1);
}
INSTANTIATE_TEST_SUITE_P(Growth, RunnerBrickWallTest,
                         ::testing::Values(BrickCase{0.5f, 0.25f}, BrickCase{0.2f, 0.0f}, BrickCase{0.25f, 0.0f}));

// Inside a wall zone the wall camera is on; it goes off when the last of the runner's volumes has left.
// A paused runner does not switch it on.
TEST_F(RunnerTest, WallZoneSwitchesTheWallCamera) {
    Play();
    GameObject* zone = nullptr;
    Build([&] {
        zone = GameObject::Create("Zone");
        zone->tag = "Wall Zone";
        zone->layer = LayerMask::NameToLayer("Ignore Raycast");
        zone->transform().SetPosition(runner->transform().position());
        auto* box = zone->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {9, 6, 6};
    });
    Frames(2, kStep);
    ASSERT_FALSE(presentation->wallCamera.empty());
    EXPECT_TRUE(presentation->wallCamera.back());
    EXPECT_EQ(std::count(presentation->wallCamera.begin(), presentation->wallCamera.end(), false), 0);
    // Leaving sideways: the volumes leave over several steps, the camera turns off once, at the end.
    for (int i = 0; i < 40; ++i) {
        zone->transform().SetPosition(zone->transform().position() + Vector3(0.25f, 0, 0));
        Frames(1, kStep);
    }
    EXPECT_FALSE(presentation->wallCamera.back());
    EXPECT_EQ(std::count(presentation->wallCamera.begin(), presentation->wallCamera.end(), false), 1);

    presentation->wallCamera.clear();
    runner->PauseRunning();
    zone->transform().SetPosition(runner->transform().position());
    Frames(2, kStep);
    EXPECT_EQ(std::count(presentation->wallCamera.begin(), presentation->wallCamera.end(), true), 0);
}

// Before the run starts nothing is collected: the pickup stays where it is.
TEST_F(RunnerTest, PickupsWaitForTheRun) {
    BuildScene();
    runner->myRigidbody->isKinematic = false;  // placed on the path, not yet started
    Frames(2, kStep);
    GameObject* yarn = PickupAtRunner("Yarn", "Untagged", StringCharacter::kYarnLayer);
    GameObject* gem = PickupAtRunner("Gem", "Gem");
    Frames(3, kStep);
    EXPECT_TRUE(yarn->activeSelf());
    EXPECT_TRUE(gem->activeSelf());
    EXPECT_EQ(runner->scaleTarget, 0.0f);
    EXPECT_EQ(game->Score(), 0);
}

// The race finish stops the runner, turns it round, opens the box and wins, unless the opponent was
// first: then the runner cries and nothing is won.
struct RaceFinishCase {
    const char* what;
    bool bonusLevel, opponentFirst;
    const char* state;
    float laneX;
    int levelAfter;
};
class RunnerRaceFinishTest : public RunnerTest, public ::testing::WithParamInterface<RaceFinishCase> {};

TEST_P(RunnerRaceFinishTest, RaceFinishWinsOrCries) {
    const RaceFinishCase& c = GetParam();
    Play();
    game->isBonusLevel = c.bonusLevel;
    game->finishedRaceFirst = c.opponentFirst;
    Seconds(0.3f, kStep);
    BonusBox* box = nullptr;
    Build([&] {
        GameObject* finish = GameObject::Create("RaceFinish");
        finish->tag = "Race Finish";
        finish->transform().SetPosition(runner->transform().position() + Vector3(0, 1, 0.3f));
        auto* trigger = finish->AddComponent<BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {8, 3, 1};
        box = GameObject::Create("Box", &finish->transform())->AddComponent<BonusBox>();
    });
    const Vector3 followerAt = follower->transform().position();
    Frames(2, kStep);
    EXPECT_FALSE(runner->isPlaying) << c.what;
    EXPECT_TRUE(runner->gameOver) << c.what;
    EXPECT_EQ(runner->transform().parent(), nullptr) << c.what;
    EXPECT_NEAR(runner->transform().position().x, followerAt.x + c.laneX, 0.05f) << c.what;
    EXPECT_FALSE(follower->enabled()) << c.what;
    EXPECT_TRUE(runner->myRigidbody->isKinematic) << c.what;
    EXPECT_EQ(Anim().currentState(), c.state) << c.what;
    EXPECT_TRUE(game->finishedRaceFirst) << c.what;
    EXPECT_EQ(store.GetInt(SaveKeys::LEVEL), c.levelAfter) << c.what;
    EXPECT_FALSE(game->lost) << "the runner's own finish never loses: " << c.what;
    Seconds(0.6f, kStep);
    EXPECT_NEAR(runner->transform().eulerAngles().y, 180.0f, 0.5f) << c.what;
    if (!c.opponentFirst) {
        EXPECT_EQ(ui->multiplier->text, c.bonusLevel ? "+200" : "+300") << c.what;
    }
}
INSTANTIATE_TEST_SUITE_P(Finishes, RunnerRaceFinishTest,
                         ::testing::Values(RaceFinishCase{"RaceWon", false, false, "Dance", -1.0f, 1},
                                           RaceFinishCase{"BonusLevel", true, false, "Dance", 0.0f, 1},
                                           RaceFinishCase{"OpponentFirst", false, true, "Cry", -1.0f, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

// A hazard on a leg tears it through that leg's own listener: growth drops through the body's hook, the
// shin unravels and drops its bone, and the runner limps on, slower.
TEST_F(RunnerTest, HazardOnALegTearsItAndLimps) {
    Play();
    runner->scaleTarget = runner->scale = 1.0f;
    Build([&] {
        GameObject* blade = GameObject::Create("Blade");
        blade->tag = "Obstacle";
        // In the middle of the left shin's listener volume, clear of the other leg's.
        const Transform& volume = *Part(0).transform().GetChild(3);
        blade->transform().SetPosition(volume.TransformPoint(volume.gameObject().GetComponent<BoxCollider>()->center));
        auto* s = blade->AddComponent<SphereCollider>();
        s->isTrigger = true;
        s->radius = 0.04f;
    });
    Frames(2, kStep);
    EXPECT_TRUE(Part(0).isDead);
    EXPECT_NEAR(runner->scaleTarget, 0.8f, 1e-5f);
    Seconds(0.5f, kStep);
    EXPECT_TRUE(Part(0).isDismounted) << "the shin unravelled";
    EXPECT_TRUE(Part(0).boneReleased);
    EXPECT_EQ(runner->damage, 1.0f);
    EXPECT_EQ(Anim().currentState(), "One Leg Injuried");
    EXPECT_TRUE(runner->isPlaying);
}

}  // namespace
