// Swinging on ropes and launches from jump pads: the runner of the game scene on a straight path over
// a road with a gap in it, driven by its real contacts, swing clip and tweens.
#include "RunnerFixture.h"
#include "body/StringEmitter.h"
#include "body/SwingRope.h"
#include "track/JumpPad.h"
#include "track/PropelRigidbody.h"
#include <cmath>

namespace {

class RunnerSwingTest : public RunnerTest {
protected:
    static constexpr float kGapNear = 40.0f;  // the gap runs from z 40 to z 50 …
    static constexpr float kGapFar = 50.0f;
    static constexpr float kHangHeight = 9.0f;  // … with the hang point 9 above its middle

    static double PercentAt(float z) { return 1.0 - z / 200.0; }  // the fixture's path runs z 0 → 200

    // Road from z −10 to `from` and on from each gap's far end; the gaps given as (near, far) pairs.
    void BuildGaps(std::vector<std::pair<float, float>> gaps) {
        BuildScene(RunnerTuning{}, {{0, 0, 0}, {0, 0, 200}}, false);
        Build([&] {
            float z = -10.0f;
            for (const auto& [near, far] : gaps) {
                Slab("Road", "Ground", {0, -0.5f, (z + near) * 0.5f}, {8, 1, near - z});
                z = far;
            }
            Slab("Road", "Ground", {0, -0.5f, (z + 220.0f) * 0.5f}, {8, 1, 220.0f - z});
        });
    }

    // A swing trigger at z with its rope over the middle of the gap near–far, landing 3 past it.
    SwingRope* SwingAcross(float triggerZ, float near, float far) {
        SwingRope* rope = nullptr;
        Build([&] {
            GameObject* hang = GameObject::Create("Hang Point");
            hang->transform().SetPosition({0, kHangHeight, (near + far) * 0.5f});
            GameObject* trigger = GameObject::Create("Swing Trigger");
            trigger->tag = "Swing Trigger";
            trigger->layer = LayerMask::NameToLayer("Ignore Raycast");
            trigger->transform().SetPosition({0, 0, triggerZ});
            auto* box = trigger->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = {9, 4, 1};
            box->center = {0, 2, 0};
            rope = trigger->AddComponent<SwingRope>();
            rope->hangPoint = hang;
            rope->landingPoint = static_cast<float>(PercentAt(far + 3.0f));
            rope->swingTime = (far + 3.0f - triggerZ) / 11.0f;
        });
        return rope;
    }

    // A jump pad's zone around the runner where it stands, its target `ahead` units further on.
    JumpPad* PadHere(float ahead) {
        JumpPad* pad = nullptr;
        Build([&] {
            const Vector3 at = runner->transform().position();
            GameObject* go = GameObject::Create("JumpPad");
            go->transform().SetPosition(at);
            pad = go->AddComponent<JumpPad>();
            pad->taregtPosition = at + Vector3(0, 0, ahead);
            pad->targetPercent = static_cast<float>(PercentAt(at.z + ahead));
            GameObject* zone = GameObject::Create("Jump Zone", &go->transform());
            zone->tag = "Jump Zone";
            zone->layer = LayerMask::NameToLayer("Ignore Raycast");
            auto* box = zone->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = {9, 4, 2};
            box->center = {0, 2, 0};
        });
        return pad;
    }

    StringEmitter& RopeEmitter() const { return *runner->swingRopeParts.front()->GetComponentInChildren<StringEmitter>(true); }
    float DistanceToHang() const {
        return Vector3::Distance(runner->transform().position(), runner->hangPoint->transform().position());
    }
    bool RunUntilLanded(float maxSeconds) {
        return RunUntil([&] { return !runner->startedSwing && !runner->pauseRunning && runner->isGrounded(); }, maxSeconds);
    }
};

TEST_F(RunnerSwingTest, AWholeSwingThrowsTheRopeHangsOnItsSphereAndLandsRunning) {
    BuildGaps({{kGapNear, kGapFar}});
    SwingRope* rope = SwingAcross(kGapNear - 1.0f, kGapNear, kGapFar);
    runner->StartPlaying();
    ASSERT_TRUE(RunUntil([&] { return runner->startedSwing; }, 8.0f)) << "the runner reaches the trigger";
    EXPECT_EQ(runner->hangPoint.get(), rope->hangPoint.get());
    EXPECT_FLOAT_EQ(runner->swingLandPoint, rope->landingPoint);
    EXPECT_NEAR(runner->swingRopeLenght, DistanceToHang(), 0.3f) << "as long as the runner was far a step ago";
    ASSERT_FALSE(presentation->cameras.empty());
    EXPECT_EQ(presentation->cameras.back(), std::make_pair(ActionCameraType::SwingCamera, true));

    // The clip's events: running pauses, the right forearm's string becomes the rope.
    ASSERT_TRUE(RunUntil([&] { return runner->createdRope; }, 0.5f));
    EXPECT_TRUE(runner->pauseRunning);
    EXPECT_TRUE(RopeEmitter().isSwingRope);
    EXPECT_EQ(RopeEmitter().hangPoint.get(), rope->hangPoint.get());
    ASSERT_TRUE(RunUntil([&] { return runner->isSwinging; }, 1.0f)) << "hanging 0.2 s after the swing starts";
    EXPECT_NEAR(runner->swingTime, rope->swingTime, 1e-6f);

    // Hanging: every physics step of the runner ends on the sphere of the rope's length, while the
    // follower carries it along, and its up axis points along the rope. (Later in the step the swing's
    // tween moves the follower and the simulation runs; the next step puts the runner back.) The
    // runner's step is taken once more by hand after each frame to look at it as it ends.
    float lowest = 10.0f;
    for (int step = 0; step < 30; ++step) {
        Frames(1, kStep);
        if (!runner->isSwinging) break;
        runner->_FixedUpdate();
        EXPECT_NEAR(DistanceToHang(), runner->swingRopeLenght, 1e-3f) << "step " << step;
        const Vector3 rope = Vector3(runner->hangPoint->transform().position() - runner->transform().position()).normalized();
        EXPECT_GT(Vector3::Dot(runner->transform().up(), rope), 0.9999f) << "step " << step;
        lowest = std::min(lowest, runner->transform().position().y);
    }
    EXPECT_LT(lowest, -1.0f) << "the rope carries the runner down into the gap";
    EXPECT_FLOAT_EQ(runner->stringParts[7]->fillMultiplier, 0.0f) << "the part's string went into the rope";

    ASSERT_TRUE(RunUntilLanded(4.0f));
    EXPECT_FALSE(runner->isSwinging);
    EXPECT_TRUE(runner->isPlaying) << "it did not fall";
    EXPECT_FALSE(RopeEmitter().isSwingRope) << "the rope was let go";
    EXPECT_EQ(presentation->cameras.back(), std::make_pair(ActionCameraType::SwingCamera, false));
    EXPECT_EQ(runner->myRigidbody->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_GT(runner->transform().position().z, kGapFar);
    Frames(50, kStep);
    EXPECT_GT(follower->followSpeed, 5.0f) << "running again";
    EXPECT_TRUE(runner->isPlaying);
    EXPECT_EQ(Anim().currentState(), "Full Body");
}

TEST_F(RunnerSwingTest, ASecondRopeOfTheRunThrowsNoNewRopeButSwings) {
    BuildGaps({{kGapNear, kGapFar}, {100.0f, 110.0f}});
    SwingAcross(kGapNear - 1.0f, kGapNear, kGapFar);
    SwingRope* second = SwingAcross(99.0f, 100.0f, 110.0f);
    runner->StartPlaying();
    ASSERT_TRUE(RunUntil([&] { return runner->isSwinging; }, 8.0f));
    ASSERT_TRUE(RunUntilLanded(4.0f));
    ASSERT_TRUE(RunUntil([&] { return runner->startedSwing; }, 10.0f)) << "the second trigger";
    EXPECT_EQ(runner->hangPoint.get(), second->hangPoint.get());
    ASSERT_TRUE(RunUntil([&] { return runner->isSwinging; }, 1.0f)) << "it swings as usual";
    EXPECT_TRUE(runner->createdRope);
    EXPECT_FALSE(RopeEmitter().isSwingRope) << "no second rope is thrown";
    ASSERT_TRUE(RunUntilLanded(4.0f));
    EXPECT_TRUE(runner->isPlaying);
    EXPECT_GT(runner->transform().position().z, 110.0f);
}

TEST_F(RunnerSwingTest, ASecondSwingTriggerDuringASwingDoesNothing) {
    BuildGaps({{kGapNear, kGapFar}});
    SwingRope* first = SwingAcross(kGapNear - 1.0f, kGapNear, kGapFar);
    // A stray trigger over the gap, with a rope that would land much further on.
    SwingRope* stray = SwingAcross(44.0f, 44.0f, 90.0f);
    runner->StartPlaying();
    ASSERT_TRUE(RunUntil([&] { return runner->startedSwing; }, 8.0f));
    const float length = runner->swingRopeLenght;
    ASSERT_TRUE(RunUntilLanded(4.0f));
    EXPECT_NE(first->hangPoint.get(), stray->hangPoint.get());
    EXPECT_FLOAT_EQ(runner->swingLandPoint, first->landingPoint);
    EXPECT_EQ(runner->hangPoint.get(), first->hangPoint.get());
    EXPECT_FLOAT_EQ(runner->swingRopeLenght, length);
    EXPECT_LT(runner->transform().position().z, 60.0f) << "it landed where the first rope puts it";
}

// A pad 20 units away flies 2 s: the follower travels for 1.7 s, landing is awaited from then, and
// "Should Roll" comes back 2 s after the flight.
TEST_F(RunnerSwingTest, APadTwentyUnitsAwayFliesTwoSeconds) {
    Play();
    runner->pauseRunning = true;  // standing, so the zone finds the runner exactly 20 from the target
    Frames(5, kStep);
    const JumpPad* pad = PadHere(20.0f);
    ASSERT_TRUE(RunUntil([&] { return Pulses(HapticType::Heavy) > 0; }, 0.2f)) << "the zone's contact";
    const double launched = Time::timeAsDouble();
    ASSERT_TRUE(runner->pauseRunning);
    EXPECT_FALSE(Anim().GetBool(StringCharacter::kShouldRoll));
    EXPECT_GT(runner->myRigidbody->velocity().y, 20.0f) << "launched upward";
    EXPECT_NEAR(runner->myRigidbody->velocity().z, 0.0f, 1e-3f) << "the path tween does the horizontal travel";
    EXPECT_EQ(Pulses(HapticType::Heavy), 1) << "one launch for all the runner's volumes in the zone";

    struct Check {
        double at;  // s after the launch
        bool waitForGround;  // the follower has arrived and the runner is still in the air
        bool shouldRoll;
    };
    const Check checks[] = {{1.0, false, false}, {1.66, false, false}, {1.76, true, false}, {3.9, false, false}, {4.06, false, true}};
    for (const Check& c : checks) {
        RunUntil([&] { return Time::timeAsDouble() - launched >= c.at; }, 5.0f);
        EXPECT_EQ(runner->waitForGround, c.waitForGround) << c.at;  // landed, it is false again
        if (c.waitForGround) {
            const double end = pad->targetPercent - 0.5 / 200.0;
            EXPECT_NEAR(follower->percent(), end, 1e-4) << "carried half a unit past the target";
        }
        EXPECT_EQ(Anim().GetBool(StringCharacter::kShouldRoll), c.shouldRoll) << c.at;
    }
    EXPECT_FALSE(runner->pauseRunning) << "landed";
    EXPECT_FALSE(runner->waitForGround);
    EXPECT_TRUE(runner->isPlaying);
}

TEST_F(RunnerSwingTest, ARunnerWithoutThePropelBehaviourIgnoresPads) {
    Play();
    Object::Destroy(runner->GetComponent<PropelRigidbody>());
    Frames(5, kStep);
    const double before = follower->percent();
    PadHere(20.0f);
    Frames(10, kStep);
    EXPECT_FALSE(runner->pauseRunning);
    EXPECT_FALSE(runner->waitForGround);
    EXPECT_LT(follower->percent(), before) << "it runs on";
    EXPECT_LT(runner->myRigidbody->velocity().y, 1.0f);
}

}  // namespace
