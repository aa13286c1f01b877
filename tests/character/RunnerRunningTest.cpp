#include "RunnerFixture.h"

namespace {

// The base speed comes from the saved speed upgrade: level 1 adds 1/40, level 40 and beyond add 1.
struct SpeedCase {
    int speedLevel;  // 0: never saved
    float expected;
};
class RunnerBaseSpeedTest : public RunnerTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(RunnerBaseSpeedTest, BaseSpeedGrowsWithTheSpeedUpgradeUpToLevel40) {
    const SpeedCase& c = GetParam();
    if (c.speedLevel > 0) store.SetInt(SaveKeys::SPEED_LVL, c.speedLevel);
    store.SetInt(SaveKeys::SCORE_LVL, 4);
    Play();
    EXPECT_NEAR(runner->_initialSpeed, c.expected, 1e-5f) << "SPEED_LVL " << c.speedLevel;
    EXPECT_EQ(runner->_scoreMultiplier, 4);
    EXPECT_NEAR(Physics::gravity().y, -26.9f, 1e-5f);
    EXPECT_FALSE(runner->myRigidbody->isKinematic);
}
INSTANTIATE_TEST_SUITE_P(SpeedLevels, RunnerBaseSpeedTest,
                         ::testing::Values(SpeedCase{0, 10.39f + 1.0f / 40.0f}, SpeedCase{1, 10.39f + 1.0f / 40.0f},
                                           SpeedCase{20, 10.39f + 0.5f}, SpeedCase{40, 11.39f}, SpeedCase{55, 11.39f}),
                         [](const auto& info) { return "SpeedLevel" + std::to_string(info.param.speedLevel); });

// The follow speed settles on the base speed, plus up to 3 for growth while both legs are whole, minus
// 1 for one lost leg (and no growth bonus) and 1.5 for both.
struct GrowthCase {
    const char* what;
    float growth;  // share of maxScaleReachingTime
    bool leftLeg, rightLeg;
    float bonus;
};
class RunnerSpeedTargetTest : public RunnerTest, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(RunnerSpeedTargetTest, RunningSpeedTargetFollowsGrowthAndLostLegs) {
    const GrowthCase& c = GetParam();
    Play();
    runner->scale = runner->scaleTarget = c.growth * runner->maxScaleReachingTime;
    if (c.leftLeg) Mark(0);
    if (c.rightLeg) Mark(1);
    Seconds(4.0f, kStep);
    EXPECT_NEAR(follower->followSpeed, runner->_initialSpeed + c.bonus, 0.02f) << c.what;
    EXPECT_TRUE(runner->isPlaying) << c.what;
    EXPECT_EQ(Anim().GetBool(StringCharacter::kOneLegInjuried), c.leftLeg != c.rightLeg) << c.what;
    EXPECT_EQ(Anim().GetBool(StringCharacter::kNoLegs), c.leftLeg && c.rightLeg) << c.what;
    EXPECT_EQ(Anim().GetBool(StringCharacter::kFullBody), !c.leftLeg && !c.rightLeg) << c.what;
}
INSTANTIATE_TEST_SUITE_P(Growth, RunnerSpeedTargetTest,
                         ::testing::Values(GrowthCase{"UngrownWhole", 0.0f, false, false, 0.0f},
                                           GrowthCase{"AThirdGrownWhole", 1.0f / 3.0f, false, false, 1.5f},
                                           GrowthCase{"TwoThirdsGrownWhole", 2.0f / 3.0f, false, false, 3.0f},
                                           GrowthCase{"FullyGrownWhole", 1.0f, false, false, 3.0f},
                                           GrowthCase{"FullyGrownLeftLegLost", 1.0f, true, false, -1.0f},
                                           GrowthCase{"FullyGrownRightLegLost", 1.0f, false, true, -1.0f},
                                           GrowthCase{"FullyGrownBothLegsLost", 1.0f, true, true, -1.5f}),
                         [](const auto& info) { return std::string(info.param.what); });

// Down a slope whose forward direction dips below −0.2 the runner slides at 18 whatever its upgrades,
// and gets back up at the bottom.
TEST_F(RunnerTest, SteepSlopeSlidesAt18WhateverTheUpgrade) {
    store.SetInt(SaveKeys::SPEED_LVL, 40);
    // Down 10 over 40 (forward y −0.24), then flat.
    Build([&] {
        Slab("Slope", "Ground", {0, 5, 20}, {20, 1, 41.3f}, {14.036f, 0, 0})->GetComponent<BoxCollider>()->center = {0, -0.5f, 0};
        Slab("Flat", "Ground", {0, -0.5f, 100}, {20, 1, 120});
    });
    BuildScene(RunnerTuning{}, {{0, 10, 0}, {0, 0, 40}, {0, 0, 160}}, false);
    runner->StartPlaying();
    Seconds(1.0f, kStep);
    EXPECT_TRUE(runner->isSliding);
    EXPECT_TRUE(Anim().GetBool(StringCharacter::kSliding));
    EXPECT_EQ(Anim().currentState(), "Sliding");
    EXPECT_NEAR(follower->followSpeed, 18.0f, 0.05f);
    EXPECT_TRUE(runner->isGrounded());
    EXPECT_TRUE(runner->isPlaying) << "it runs on the slope's surface, not off it";

    RunUntil([&] { return follower->transform().position().z > 50.0f; }, 5.0f);
    Frames(2, kStep);
    EXPECT_FALSE(runner->isSliding);
    EXPECT_FALSE(Anim().GetBool(StringCharacter::kSliding));
}

// The lane stops 0.5 short of a wall beside the runner within 20 units, and is ±2.7 without one; the
// runner is held inside it.
struct WallCase {
    const char* what;
    float rightWall, leftWall;  // inner face's local x; 0 = none
    float maxX, minX;
};
class RunnerWallTest : public RunnerTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(RunnerWallTest, WallRaysSetTheLaneLimits) {
    const WallCase& c = GetParam();
    Build([&] {
        if (c.rightWall != 0) Slab("Right Wall", "Split Wall", {c.rightWall + 0.25f, 1, 100}, {0.5f, 2, 240});
        if (c.leftWall != 0) Slab("Left Wall", "Split Wall", {c.leftWall - 0.25f, 1, 100}, {0.5f, 2, 240});
    });
    BuildScene();
    runner->CheckForWalls();
    EXPECT_NEAR(runner->maxX, c.maxX, 1e-3f) << c.what;
    EXPECT_NEAR(runner->minX, c.minX, 1e-3f) << c.what;
}
INSTANTIATE_TEST_SUITE_P(Walls, RunnerWallTest,
                         ::testing::Values(WallCase{"NoWalls", 0, 0, 2.7f, -2.7f},
                                           WallCase{"RightWallAt1_5", 1.5f, 0, 1.0f, -2.7f},
                                           WallCase{"LeftWallAtMinus2", 0, -2.0f, 2.7f, -1.5f},
                                           WallCase{"Both", 1.5f, -2.0f, 1.0f, -1.5f},
                                           WallCase{"WallsBeyond20Units", 25.0f, -25.0f, 2.7f, -2.7f}),
                         [](const auto& info) { return std::string(info.param.what); });

// Steering hard into the right wall stops the runner at the lane's edge.
TEST_F(RunnerTest, SteeringIntoAWallStopsAtTheLaneEdge) {
    BuildScene();
    Build([&] { Slab("Right Wall", "Split Wall", {1.75f, 1, 100}, {0.5f, 2, 240}); });
    runner->StartPlaying();
    for (int i = 0; i < 60; ++i) {
        runner->_xMovement = runner->movementDamp;
        Frames(1, kStep);
        ASSERT_LE(runner->transform().localPosition().x, 1.0f + 2e-3f) << "frame " << i;
    }
    EXPECT_NEAR(runner->transform().localPosition().x, 1.0f, 2e-3f) << "ray hits are within a millimetre or two";
    EXPECT_TRUE(runner->isPlaying);
}

// Only a finger that moves steers: the steer follows the finger's travel over the screen size, then
// only decays while the finger is held still. A frame's travel is read in its update and applied by
// the next physics step (SteerIncludingPending shows it in between).
TEST_F(RunnerTest, HeldFingerDoesNotSteerAndTheSteerDecays) {
    Play();
    const float screen = runner->screenSize;
    ASSERT_EQ(screen, 960.0f) << "max of the default 540 × 960 screen";
    Input::FeedPointer(true, {270, 300});
    Frames(1, kStep);
    EXPECT_EQ(runner->_xMovement, 0.0f) << "a touch that begins does not steer";
    Input::FeedPointer(true, {282, 300});
    Frames(1, kStep);
    const float steered = 12.0f / screen * 380.0f;
    EXPECT_NEAR(runner->SteerIncludingPending(), steered, 1e-4f);
    // Held still: each physics step only takes 15 × 0.02 of it away.
    float before = runner->SteerIncludingPending();
    for (int i = 0; i < 10; ++i) {
        Frames(1, kStep);
        EXPECT_NEAR(runner->_xMovement, before * 0.7f, 1e-4f) << "step " << i;
        before = runner->_xMovement;
    }
    EXPECT_GT(runner->transform().localPosition().x, 0.0f) << "it moved right while the steer lasted";

    // A big drag is held to movementDamp.
    Input::FeedPointer(true, {600, 300});
    Frames(1, kStep);
    EXPECT_FLOAT_EQ(runner->SteerIncludingPending(), runner->movementDamp);
    Input::FeedPointer(false, {600, 300});
}

// The steering gain is per screen size: a resized window gives the same steer for the same share of
// the screen.
TEST_F(RunnerTest, AResizedWindowKeepsTheSteeringGain) {
    Play();
    const Vector2 original = Input::screenSize();
    Input::SetScreenSize({1080, 1920});
    Input::FeedPointer(true, {540, 600});
    Frames(1, kStep);
    Input::FeedPointer(true, {564, 600});  // 24 of 1920 pixels: 12 of 960 on the old window
    Frames(1, kStep);
    EXPECT_EQ(runner->screenSize, 1920.0f);
    EXPECT_NEAR(runner->SteerIncludingPending(), 12.0f / 960.0f * runner->sensivity, 1e-4f);
    Input::FeedPointer(false, {564, 600});
    Input::SetScreenSize(original);
}

// The player's steering setting scales the same finger travel.
TEST_F(RunnerTest, ThePlayersSteeringSettingScalesTheSteer) {
    Play();
    StringCharacter::steeringScale = 1.5f;
    Input::FeedPointer(true, {540, 600});
    Frames(1, kStep);
    Input::FeedPointer(true, {546, 600});
    Frames(1, kStep);
    StringCharacter::steeringScale = 1.0f;
    EXPECT_NEAR(runner->SteerIncludingPending(), 6.0f / runner->screenSize * runner->sensivity * 1.5f, 1e-4f);
    Input::FeedPointer(false, {546, 600});
}

// Pushed more than 0.2 outside the lane, the steer is cut at once; inside it, it decays.
TEST_F(RunnerTest, SteerIsCutOutsideTheLane) {
    Play();
    runner->_xMovement = 4.0f;
    runner->transform().SetLocalPosition({2.95f, runner->transform().localPosition().y, 0});
    Frames(1, kStep);
    EXPECT_EQ(runner->_xMovement, 0.0f);
    EXPECT_NEAR(runner->transform().localPosition().x, 2.7f, 1e-4f) << "and clamped back into the lane";

    runner->_xMovement = 4.0f;
    runner->transform().SetLocalPosition({2.85f, runner->transform().localPosition().y, 0});
    Frames(1, kStep);
    EXPECT_NEAR(runner->_xMovement, 2.8f, 1e-4f) << "within 0.2 of the lane it only decays";
}

// Steering turns the runner toward where it goes; without steering it faces the path again.
TEST_F(RunnerTest, RunnerFacesWhereItSteers) {
    Play();
    for (int i = 0; i < 30; ++i) {
        runner->_xMovement = 4.0f;
        Frames(1, kStep);
    }
    const Vector3 facing = runner->transform().localRotation() * Vector3::forward();
    // The steer it faces is the one left after the step's decay: 4 × 0.7.
    EXPECT_NEAR(std::atan2(facing.x, facing.z), std::atan2(2.5f * 2.8f, 16.0f), 0.02f);
    Seconds(2.0f, kStep);
    EXPECT_NEAR(Quaternion::Angle(runner->transform().localRotation(), Quaternion::identity()), 0.0f, 0.5f);
}

// The runner keeps to the path: its local z stays 0 and the level bar fills as it goes.
TEST_F(RunnerTest, RunnerTravelsThePathAndTheLevelBarFills) {
    Play();
    EXPECT_EQ(follower->followSpeed > 8.9f, true);
    Seconds(3.0f, kStep);
    EXPECT_GT(follower->transform().position().z, 25.0f);
    EXPECT_NEAR(runner->transform().localPosition().z, 0.0f, 1e-5f);
    EXPECT_NEAR(runner->transform().localPosition().y, 0.0f, 0.05f) << "standing on the road";
    EXPECT_TRUE(runner->isGrounded());
    EXPECT_TRUE(Anim().GetBool(StringCharacter::kIsGrounded));
    EXPECT_EQ(Anim().currentState(), "Full Body");
    // The running clip swings the legs: over one 0.6 s stride the left thigh points well forward and
    // well back.
    const Transform& thigh = *runner->transform().Find("Armature/Hips/Hip.L");
    float ahead = 0.0f, behind = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Frames(1, kStep);
        const float z = (thigh.localRotation() * Vector3::down()).z;
        ahead = std::max(ahead, z);
        behind = std::min(behind, z);
    }
    EXPECT_GT(ahead, 0.5f);
    EXPECT_LT(behind, -0.5f);
    const Slider* levelBar = ui->_sliders[static_cast<size_t>(SliderType::LevelSlider)].get();
    EXPECT_NEAR(levelBar->value(), static_cast<float>(1.0 - follower->percent()), 1e-5f);
    EXPECT_TRUE(levelBar->gameObject().activeSelf());
}

// Running off the road: once below 0.8 under the path and in the air, the runner is lost.
TEST_F(RunnerTest, FallingOffTheTrackLosesTheLevel) {
    Play();
    runner->transform().SetLocalPosition({0, 5, 0});  // high above: airborne, but not fallen
    Frames(5, kStep);
    EXPECT_TRUE(runner->isPlaying);
    EXPECT_FALSE(runner->isGrounded());
    Object::Destroy(World::Get().Find("Road"));
    RunUntil([&] { return !runner->isPlaying; }, 5.0f);
    EXPECT_TRUE(runner->gameOver);
    EXPECT_LT(runner->transform().localPosition().y, -0.8f + 0.5f);
    EXPECT_TRUE(game->lost);
    EXPECT_EQ(follower->followSpeed, 0.0f);
    EXPECT_EQ(Anim().currentState(), "Dead");
    EXPECT_EQ(LevelFailedEvents(), 1);
}

}  // namespace
