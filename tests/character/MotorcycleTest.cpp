// The motorcycle made of string on A/B group B's runner: boarding from surplus yarn, charging, the
// ride's speed, lean, tyres and wheelie, falling off, and group A, which has no bike at all.
#include "RunnerFixture.h"
#include "body/BikeHealthListner.h"
#include "platform/physics/Collider.h"
#include "support/AllocationCounter.h"

namespace {

class MotoTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        groupB = true;
    }

    std::vector<StringPart*> BikeParts() const {
        std::vector<StringPart*> parts;
        for (const auto& group : moto->stringPart) {
            for (const Ref<StringPart>& p : group.groupParts) parts.push_back(p.get());
        }
        return parts;
    }
    std::vector<StringPart*> Group(int g) const {
        std::vector<StringPart*> parts;
        for (const Ref<StringPart>& p : moto->stringPart[static_cast<size_t>(g)].groupParts) parts.push_back(p.get());
        return parts;
    }
    // The body whole and grown enough that yarn goes to the bike.
    void Grow(float scaleTarget) {
        runner->scaleTarget = scaleTarget;
        runner->scale = scaleTarget;
    }
    // Rides on a full bike, playing.
    void Ride() {
        Play();
        moto->ChargeAllParts();
        runner->GetOnBike();
        Frames(2, kStep);
    }
    BikeHealthListner& BikeListener() const { return *runner->bike->GetComponentInChildren<BikeHealthListner>(true); }
    int CameraCalls(ActionCameraType type, bool on) const {
        int n = 0;
        for (const auto& [camera, active] : presentation->cameras) n += camera == type && active == on ? 1 : 0;
        return n;
    }
};

// The bike starts empty and put away; the runner found it and noted where it sits.
TEST_F(MotoTest, TheBikeStartsEmptyUnderTheRunner) {
    BuildScene();
    ASSERT_NE(moto, nullptr);
    ASSERT_EQ(BikeParts().size(), 16u);
    EXPECT_EQ(moto->originalThikness.size(), 16u);
    EXPECT_FLOAT_EQ(moto->myHealth(), 0.0f);
    for (StringPart* part : BikeParts()) EXPECT_TRUE(part->isDead);
    EXPECT_FALSE(runner->bike->activeSelf());
    EXPECT_EQ(runner->bikeTransformParent, &runner->transform());
    EXPECT_FALSE(runner->isOnBike);
}

struct SurplusCase {
    const char* name;
    float scaleTarget;  // of maxScaleReachingTime 3
    int damagedPart;    // -1: the body is whole
    bool boards;
};

class MotoSurplusTest : public MotoTest, public ::testing::WithParamInterface<SurplusCase> {};

// Yarn boards the bike only when the body is whole and at least half grown; then it charges the
// bike's first empty group (the wheels) over half a second.
TEST_P(MotoSurplusTest, BoardingNeedsAWholeHalfGrownBody) {
    const SurplusCase& c = GetParam();
    Play();
    Grow(c.scaleTarget);
    if (c.damagedPart >= 0) Mark(c.damagedPart, 0.5f);
    runner->HealParts();
    EXPECT_EQ(runner->isOnBike, c.boards);
    Seconds(0.6f, kStep);
    EXPECT_NEAR(moto->myHealth(), c.boards ? 2 * StringMotocycle::kHealthPerPart : 0.0f, 1e-4f);
    if (c.damagedPart >= 0) {
        EXPECT_FLOAT_EQ(Part(c.damagedPart).fillMultiplier, 1.0f) << "the body heals first";
    }
}

INSTANTIATE_TEST_SUITE_P(Yarn, MotoSurplusTest,
                         ::testing::Values(SurplusCase{"HalfGrown", 1.5f, -1, true},
                                           SurplusCase{"JustShort", 1.49f, -1, false},
                                           SurplusCase{"FullyGrown", 3.0f, -1, true},
                                           SurplusCase{"HurtBody", 3.0f, 10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A yarn heals only the first group with a dead part; its parts fill at the heal's 0.5 s rate.
TEST_F(MotoTest, ChargingHealsOneGroupAtTheHealRate) {
    Play();
    Grow(2.0f);
    runner->HealParts();  // boards; the wheels charge
    Seconds(0.6f, kStep);
    for (StringPart* part : Group(0)) EXPECT_FLOAT_EQ(part->fillMultiplier, 1.0f);
    runner->HealParts();
    Seconds(0.25f, kStep);
    for (StringPart* part : Group(1)) EXPECT_NEAR(part->fillMultiplier, 0.5f, 0.05f) << "half way at a quarter second";
    for (StringPart* part : Group(2)) EXPECT_FLOAT_EQ(part->fillMultiplier, 0.0f) << "one group per yarn";
    Seconds(0.35f, kStep);
    for (StringPart* part : Group(1)) EXPECT_FLOAT_EQ(part->fillMultiplier, 1.0f);
    EXPECT_NEAR(moto->myHealth(), 5 * StringMotocycle::kHealthPerPart, 1e-4f);
}

// Recharging the wheels switches their colliders off for half a second of real time.
TEST_F(MotoTest, RechargingTheWheelsRestsTheirCollidersHalfASecond) {
    Play();
    Grow(2.0f);
    runner->HealParts();
    ASSERT_TRUE(moto->wheelColliderA && moto->wheelColliderB);
    EXPECT_FALSE(moto->wheelColliderA->enabled());
    EXPECT_FALSE(moto->wheelColliderB->enabled());
    Seconds(0.4f, kStep);
    EXPECT_FALSE(moto->wheelColliderA->enabled());
    Seconds(0.2f, kStep);
    EXPECT_TRUE(moto->wheelColliderA->enabled());
    EXPECT_TRUE(moto->wheelColliderB->enabled());
}

struct SpeedCase {
    int fullParts;  // of 16; the rest empty
    float speed;
};

class MotoSpeedTest : public MotoTest, public ::testing::WithParamInterface<SpeedCase> {};

// On the bike the follow speed goes toward 20 + 4 × the bike's health.
TEST_P(MotoSpeedTest, TheBikeRidesFasterTheMoreStringItHas) {
    Ride();
    std::vector<StringPart*> parts = BikeParts();
    for (size_t i = 0; i < parts.size(); ++i) parts[i]->fillMultiplier = static_cast<int>(i) < GetParam().fullParts ? 1.0f : 0.0f;
    Seconds(4.0f, kStep);
    EXPECT_NEAR(runner->follower->followSpeed, GetParam().speed, 0.05f);
    EXPECT_EQ(presentation->lastSpeedLines, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Health, MotoSpeedTest,
                         ::testing::Values(SpeedCase{0, 20.0f}, SpeedCase{8, 22.0f}, SpeedCase{16, 24.0f}));

// Boarding: the motorcycle camera, the riding constraints, the bike shown, the ride's animation.
TEST_F(MotoTest, BoardingTakesTheMotorcycleCameraAndPose) {
    Play();
    moto->ChargeAllParts();
    runner->GetOnBike();
    EXPECT_TRUE(runner->isOnBike);
    EXPECT_TRUE(runner->bike->activeSelf());
    EXPECT_EQ(CameraCalls(ActionCameraType::Moto, true), 1);
    EXPECT_EQ(runner->myRigidbody->constraints, RigidbodyConstraints::FreezeRotation | 10);
    EXPECT_FALSE(Anim().applyRootMotion);
    Frames(2, kStep);
    EXPECT_EQ(Anim().currentState(), "Ride");
}

// Still finger: upright. A hard right steer leans toward 1 at rate 15.
TEST_F(MotoTest, TheRiderLeansWithTheSteer) {
    Ride();
    Seconds(0.5f, kStep);
    EXPECT_NEAR(runner->tilt, 0.5f, 1e-3f);
    EXPECT_NEAR(Anim().GetFloat("Tilt"), 0.5f, 1e-3f);
    runner->_xMovement = runner->movementDamp;  // held there for one frame: 2 × 7 is past the top
    const float before = runner->tilt;
    runner->pauseRunning = true;  // keeps the steer from decaying in the physics step
    Frames(1, kStep);
    EXPECT_NEAR(runner->tilt, before + (1.0f - before) * kStep * 15.0f, 1e-3f);
}

// The tyres' "_Offset" y moves by the frame time × the follow speed.
TEST_F(MotoTest, TheTyresTurnWithTheTravel) {
    Ride();
    const float y0 = runner->motoTireMaterial->GetVector("_Offset").y;
    Frames(1, kStep);
    const float speed = runner->follower->followSpeed;  // as this frame's physics step left it
    ASSERT_GT(speed, 10.0f);
    EXPECT_NEAR(runner->motoTireMaterial->GetVector("_Offset").y - y0, kStep * speed, 1e-4f);
}

// One wheelie 5 s of unscaled riding after boarding, none while running is paused, and a new one on the
// next ride; it ends 4 s later.
TEST_F(MotoTest, OneWheeliePerRideAfterFiveSeconds) {
    Ride();
    Seconds(4.8f, kStep);
    EXPECT_FALSE(runner->didWheelie);
    Seconds(0.3f, kStep);
    EXPECT_TRUE(runner->didWheelie);
    EXPECT_TRUE(runner->smokeWheelie->activeSelf());
    EXPECT_EQ(CameraCalls(ActionCameraType::MotoWheelie, true), 1);
    Frames(2, kStep);
    EXPECT_EQ(Anim().currentState(), "Wheelie");
    Seconds(4.0f, kStep);
    EXPECT_EQ(CameraCalls(ActionCameraType::MotoWheelie, false), 1);
    EXPECT_EQ(Anim().currentState(), "Ride");

    runner->GetRidOfBike(false);
    EXPECT_FALSE(runner->smokeWheelie->activeSelf());
    runner->GetOnBike();
    runner->pauseRunning = true;
    Seconds(6.0f, kStep);
    EXPECT_FALSE(runner->didWheelie) << "no wheelie while paused";
    runner->pauseRunning = false;
    Seconds(5.1f, kStep);
    EXPECT_TRUE(runner->didWheelie) << "a new ride, a new wheelie";
}

// A fall in the middle of a wheelie ends it: the next ride's wheelie lasts its whole 4 s.
TEST_F(MotoTest, AFallEndsTheWheelieUnderWay) {
    Ride();
    Seconds(5.5f, kStep);
    ASSERT_TRUE(runner->didWheelie);
    runner->GetRidOfBike(false);
    Seconds(1.0f, kStep);
    runner->GetOnBike();
    Seconds(5.1f, kStep);
    ASSERT_TRUE(runner->didWheelie);
    Seconds(3.0f, kStep);  // the first wheelie's end would have come by now
    EXPECT_EQ(Anim().currentState(), "Wheelie");
}

struct LimbCase {
    const char* name;
    int first, second;  // both parts' bones released
};

class MotoLimbTest : public MotoTest, public ::testing::WithParamInterface<LimbCase> {};

// Losing both legs or both hands throws the rider off: the bike falls away where it is, emptied, and
// the motorcycle cameras go.
TEST_P(MotoLimbTest, LosingTheLimbsThrowsTheRiderOff) {
    Ride();
    Part(GetParam().first).boneReleased = true;
    Part(GetParam().second).boneReleased = true;
    Frames(1, kStep);
    EXPECT_FALSE(runner->isOnBike);
    ASSERT_TRUE(runner->bikeRigidbody);
    EXPECT_EQ(runner->bike->transform().parent(), nullptr);
    EXPECT_FLOAT_EQ(moto->myHealth(), 0.0f);
    EXPECT_EQ(CameraCalls(ActionCameraType::Moto, false), 1);
    EXPECT_EQ(CameraCalls(ActionCameraType::MotoWheelie, false), 1);
    EXPECT_EQ(presentation->lastSpeedLines, 0.0f);
    EXPECT_EQ(runner->myRigidbody->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_TRUE(Anim().applyRootMotion);
    // The bike stays behind as the runner goes on.
    const Vector3 left = runner->bike->transform().position();
    Seconds(1.0f, kStep);
    EXPECT_LT(std::abs(runner->bike->transform().position().z - left.z), 0.5f);
    EXPECT_GT(runner->transform().position().z - left.z, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Limbs, MotoLimbTest,
                         ::testing::Values(LimbCase{"BothLegs", 0, 1}, LimbCase{"BothHands", 6, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// One leg or one hand is not enough.
TEST_F(MotoTest, OneLimbKeepsTheRiderOn) {
    Ride();
    Part(0).boneReleased = true;
    Part(7).boneReleased = true;
    Frames(2, kStep);
    EXPECT_TRUE(runner->isOnBike);
}

// A hazard that reaches the bike's fifth group throws the rider off through the bike's own listener;
// the listener's lock clears 0.2 s later all the same.
TEST_F(MotoTest, AHitOnTheLateGroupsThrowsTheRiderOffAndTheLockClears) {
    BuildScene();
    runner->StartWithMoto();  // standing still on a full bike
    Frames(1, kStep);
    BikeHealthListner& listener = BikeListener();
    for (size_t g = 0; g < 4; ++g) {
        for (const Ref<StringPart>& p : listener.motocycleGroups[g].groupParts) {
            p->isDead = true;
            p->killed = true;
        }
    }
    Build([&] {
        GameObject* blade = GameObject::Create("Blade");
        blade->tag = "Obstacle";
        blade->layer = LayerMask::NameToLayer("Obstacle");
        auto* box = blade->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {0.3f, 0.2f, 0.3f};
        // Behind the rider's heels, inside the bike's volume only.
        blade->transform().SetPosition(runner->bike->transform().TransformPoint(Vector3(0.0f, 0.3f, -1.1f)));
    });
    Frames(2, kStep);
    EXPECT_FALSE(runner->isOnBike);
    EXPECT_TRUE(listener.isDestroying);
    Seconds(0.25f, kStep);
    EXPECT_FALSE(listener.isDestroying);
    for (const Ref<StringPart>& p : listener.motocycleGroups[4].groupParts) EXPECT_TRUE(p->isDead);
}

// Falling off without emptying (a swing, the run finish) keeps the bike's string; boarding again puts
// the dropped bike back where it sat under the runner and takes its body away.
TEST_F(MotoTest, ADroppedBikeIsBoardedBackInItsPlace) {
    Ride();
    const Vector3 local = runner->bike->transform().localPosition();
    runner->GetRidOfBike(false);
    EXPECT_NEAR(moto->myHealth(), 1.0f, 1e-5f);
    Seconds(1.0f, kStep);
    runner->GetOnBike();
    EXPECT_EQ(runner->bike->transform().parent(), runner->bikeTransformParent);
    EXPECT_EQ(runner->bike->transform().localPosition(), local);
    EXPECT_FALSE(runner->bikeRigidbody);
    Frames(1, kStep);
    EXPECT_EQ(runner->bike->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(runner->bike->transform().localPosition(), local) << "the old body never moved it";
}

// The start of a bonus level (or the reward): half grown, facing the camera, on a full bike, the offer
// hidden.
TEST_F(MotoTest, StartWithMotoRidesAFullBikeHalfGrown) {
    BuildScene();
    runner->StartWithMoto();
    EXPECT_TRUE(runner->isOnBike);
    EXPECT_NEAR(moto->myHealth(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(runner->scaleTarget, 0.5f * runner->maxScaleReachingTime);
    EXPECT_NEAR(runner->transform().localEulerAngles().y, 148.651f, 1e-3f);
    ASSERT_EQ(presentation->motorButton.size(), 1u);
    EXPECT_FALSE(presentation->motorButton[0]);
    Frames(2, kStep);
    EXPECT_EQ(Anim().currentState(), "Ride") << "idle on the bike before the run";
}

// The bike's string thickens with the rider: its base thickness × (the rider's scale + 1).
TEST_F(MotoTest, TheBikesStringFollowsTheRidersSize) {
    Ride();
    runner->transform().SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
    moto->UpdateStringThickness();
    Seconds(0.2f, kStep);
    const StringPart* tyre = Group(0)[0];
    const auto* tube = tyre->transform().GetChild(0)->gameObject().GetComponent<TubeGenerator>();
    EXPECT_NEAR(tube->size, moto->originalThikness[0] * 2.0f, 1e-5f);
}

// Riding, leaning and scrolling the tyres allocate nothing once warmed up.
TEST_F(MotoTest, RidingAllocatesNothing) {
    Ride();
    const auto drag = [](int frame) {
        const float x = 270.0f + 60.0f * static_cast<float>((frame / 20) % 2 == 0 ? frame % 20 : 20 - frame % 20);
        Input::FeedPointer(true, {x, 300.0f});
    };
    for (int i = 0; i < 60; ++i) {
        drag(i);
        Frames(1, kStep);
    }
    const long before = AllocationCounter::Count();
    for (int i = 60; i < 120; ++i) {
        drag(i);
        Frames(1, kStep);
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    EXPECT_TRUE(runner->isOnBike);
    EXPECT_NE(runner->tilt, 0.5f);
}

// Group A has no motorcycle: nothing boards, drops or charges, and the bonus start stays on foot.
TEST_F(RunnerTest, GroupAHasNoMotorcycle) {
    Play();
    EXPECT_EQ(runner->GetComponent<StringMotocycle>(), nullptr);
    EXPECT_FALSE(runner->bike);
    runner->scaleTarget = 3.0f;
    runner->HealParts();
    runner->GetOnBike();
    runner->StartWithMoto();
    EXPECT_FALSE(runner->isOnBike);
    Frames(2, kStep);
    EXPECT_TRUE(runner->isPlaying);
    EXPECT_EQ(runner->follower->followSpeed > 0.0f, true);
}

}  // namespace
