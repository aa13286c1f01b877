#include "RunnerFixture.h"
#include <cmath>

// A phone that stutters plays the game as a fast one does, within a physics step: the same finger
// travel steers as far, and thin triggers and yarn in quick succession are met as at 60 frames a second.
namespace {
struct FrameCase {
    const char* what;
    float frame;  // s of real time per frame
};
const FrameCase kFrameCases[] = {{"Sixty", 1.0f / 60.0f}, {"Thirty", 1.0f / 30.0f}, {"Twenty", 1.0f / 20.0f},
                                 {"Eight", 1.0f / 8.0f}, {"Three", 1.0f / 3.0f}};
class RunnerFrameRateTest : public RunnerTest, public ::testing::WithParamInterface<FrameCase> {
protected:
    // Drags the finger right at `pixelsPerSecond` for `seconds`, lets go, and waits a second for the
    // steer to ease out; returns the runner's lane position then.
    float DragAndSettle(float pixelsPerSecond, float seconds, float frame) {
        Vector2 finger{270.0f, 300.0f};
        Input::FeedPointer(true, finger);
        Frames(1, frame);
        const double end = Time::unscaledTimeAsDouble() + seconds - 1e-6;
        while (Time::unscaledTimeAsDouble() < end) {
            finger.x += pixelsPerSecond * frame;
            Input::FeedPointer(true, finger);
            Frames(1, frame);
        }
        Input::FeedPointer(false, finger);
        Seconds(1.0f, frame);
        return runner->transform().localPosition().x;
    }
};
}  // namespace

TEST_P(RunnerFrameRateTest, TheSameDragSteersAsFarAtAnyFrameRate) {
    Play();
    const float x = DragAndSettle(80.0f, 0.6f, GetParam().frame);
    ResetEngine();
    PhysicsWorld::Get().Reset();
    MainLoop::Get().SetPhysics(&PhysicsWorld::Get());
    Play();
    const float reference = DragAndSettle(80.0f, 0.6f, 1.0f / 60.0f);
    ASSERT_GT(reference, 0.8f) << "the drag steers well to the right";
    ASSERT_LT(reference, 2.5f) << "and stays clear of the lane's edge";
    // A step of the strongest steer moves the runner 7 × 1.5 × 0.02 = 0.21 units.
    EXPECT_NEAR(x, reference, 0.21f) << GetParam().what << " frames a second";
}

// In a long frame the runner's follower travels in the frame's physics steps: a trigger 0.2 units deep
// across the road is met however far the frame carries the runner.
TEST_P(RunnerFrameRateTest, AThinTriggerAcrossTheRoadIsMet) {
    Play();
    follower->travelInLongFrameSteps = true;  // as the game's scene builds the runners' followers
    const float z = runner->transform().position().z + 12.0f;
    GameObject* zone = nullptr;
    Build([&] {
        zone = GameObject::Create("Yarn Gate");
        zone->layer = StringCharacter::kYarnLayer;
        zone->transform().SetPosition({0.0f, 1.0f, z});
        auto* box = zone->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {8.0f, 2.0f, 0.2f};
    });
    const float before = runner->scaleTarget;
    Seconds(2.5f, GetParam().frame);
    ASSERT_GT(runner->transform().position().z, z + 5.0f) << "the runner has passed it";
    EXPECT_GT(runner->scaleTarget, before) << "the runner took it as yarn at " << GetParam().what << " frames a second";
}
INSTANTIATE_TEST_SUITE_P(FrameRates, RunnerFrameRateTest, ::testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.what); });

// Two yarns met in the physics steps of one frame heal two parts: the first heal has begun, so the
// second yarn goes to the next damaged part instead of healing the first one again.
TEST_F(RunnerTest, TwoYarnsInOneFrameHealTwoParts) {
    Play();
    Mark(10, 0.5f);
    Mark(5, 0.5f);
    Frames(1, kStep);
    PickupAtRunner("Yarn A", "Untagged", StringCharacter::kYarnLayer);
    PickupAtRunner("Yarn B", "Untagged", StringCharacter::kYarnLayer);
    Frames(1, kStep);
    EXPECT_TRUE(Part(10).healStarted);
    EXPECT_TRUE(Part(5).healStarted) << "the second yarn healed the next part in order";
    Seconds(1.0f, kStep);
    EXPECT_FLOAT_EQ(Part(10).fillMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(Part(5).fillMultiplier, 1.0f);
    EXPECT_FALSE(Part(10).isDead);
    EXPECT_FALSE(Part(5).isDead);
    EXPECT_FALSE(Part(5).healStarted) << "a healed part is ready to be torn and healed again";
}
