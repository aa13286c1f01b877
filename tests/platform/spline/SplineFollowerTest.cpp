/*
 * Checks a follower that moves its object along a path. Its state is a percent of the path,
 * advanced each update by speed times scaled time, or set directly with SetPercent and
 * SetDistance; the position and facing are then taken from the path's sample at that percent. The
 * direction decides from which end distances count and which way the object faces, and the wrap
 * mode what happens past an end. Most tests use a straight road of 20 units, so 0.05 of the path
 * is one unit.
 */
#include "SplineTestSupport.h"
#include "platform/spline/SplineFollower.h"
#include "support/EngineHarness.h"

namespace {
class SplineFollowerTest : public EngineTest {
protected:
    SplineComputer* path = nullptr;
    SplineFollower* follower = nullptr;

    // A 20-unit road along +z.
    void MakeRoad(SplineDirection direction, float speed) {
        Build([&] {
            path = MakePath(LinePoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}));
            follower = GameObject::Create("follower")->AddComponent<SplineFollower>();
            follower->spline = path;
            follower->direction = direction;
            follower->followSpeed = speed;
        });
    }
};
}  // namespace

TEST_F(SplineFollowerTest, CoversSpeedTimesTimeInScaledTime) {
    MakeRoad(SplineDirection::Forward, 6.0f);
    Seconds(1.0f);
    EXPECT_NEAR(follower->percent() * path->CalculateLength(), 6.0, 1e-3);
    EXPECT_NEAR(Dist(follower->transform().position(), {0, 0, 6}), 0.0f, 1e-3f);
    Time::SetTimeScale(0.5f);
    Seconds(1.0f);
    // The second run adds 6 × 0.5 = 3 units to the 6 already covered.
    EXPECT_NEAR(follower->percent() * path->CalculateLength(), 9.0, 1e-3) << "half speed at time scale 0.5";
    // Back to full speed, so that the standstill checked next comes from the follow flag alone.
    Time::SetTimeScale(1.0f);
    follower->follow = false;
    Seconds(1.0f);
    EXPECT_NEAR(follower->percent() * path->CalculateLength(), 9.0, 1e-3);
}

TEST_F(SplineFollowerTest, DistanceIsMeasuredFromTheEndItStartsFrom) {
    MakeRoad(SplineDirection::Backward, 0.0f);
    follower->SetDistance(1.0f);
    // Going backward, one unit counts from the far end: 1 - 1/20 = 0.95, which is z = 19.
    EXPECT_NEAR(follower->percent(), 1.0 - 1.0 / 20.0, 1e-9);
    EXPECT_NEAR(Dist(follower->transform().position(), {0, 0, 19}), 0.0f, 1e-4f) << "moved at once";
    EXPECT_NEAR(Dist(follower->transform().forward(), Vector3::back()), 0.0f, 1e-4f) << "faces the way it travels";
    EXPECT_NEAR(Dist(follower->result().direction, Vector3::forward()), 0.0f, 1e-4f) << "the sample keeps the path's direction";

    follower->direction = SplineDirection::Forward;
    follower->SetDistance(1.0f);
    EXPECT_NEAR(Dist(follower->transform().position(), {0, 0, 1}), 0.0f, 1e-4f);
    EXPECT_NEAR(Dist(follower->transform().forward(), Vector3::forward()), 0.0f, 1e-4f);
}

TEST_F(SplineFollowerTest, MotionOffsetsAlongTheFollowersOwnAxes) {
    MakeRoad(SplineDirection::Backward, 0.0f);
    follower->motion.offset = Vector2(1.0f, 0.5f);
    // No frame runs here: SetPercent itself places the object, offset included.
    follower->SetPercent(0.5);
    // Travelling toward −z, the follower's right is −x.
    EXPECT_NEAR(Dist(follower->transform().position(), {-1, 0.5f, 10}), 0.0f, 1e-4f);
    follower->motion.applyPosition = false;
    // A spot well off the path, so that any write to the position by SetPercent would show.
    follower->transform().SetPosition({7, 7, 7});
    follower->SetPercent(0.25);
    EXPECT_NEAR(Dist(follower->transform().position(), {7, 7, 7}), 0.0f, 1e-6f);
}

TEST_F(SplineFollowerTest, WrapModesAtTheEnd) {
    struct Case {
        SplineFollower::WrapMode mode;
        double expectedPercent;
        SplineDirection expectedDirection;
    } cases[] = {
        {SplineFollower::WrapMode::Default, 1.0, SplineDirection::Forward},
        {SplineFollower::WrapMode::Loop, 2.0 / 20.0, SplineDirection::Forward},
        {SplineFollower::WrapMode::PingPong, 18.0 / 20.0, SplineDirection::Backward},
    };
    for (const Case& c : cases) {
        // Each case starts with an empty engine; otherwise the previous case's follower would go
        // on running beside the new one.
        ResetEngine();
        MakeRoad(SplineDirection::Forward, 12.0f);
        follower->wrapMode = c.mode;
        int ends = 0;
        // The callback refers to a counter that lives for one pass of the loop, so no frame may
        // run with this follower after that pass.
        follower->onEndReached = [&] { ++ends; };
        follower->SetDistance(16.0f);
        Seconds(0.5f);  // 6 units from 16: 2 past the end
        EXPECT_NEAR(follower->percent(), c.expectedPercent, 1e-3) << static_cast<int>(c.mode);
        EXPECT_EQ(follower->direction, c.expectedDirection) << static_cast<int>(c.mode);
        EXPECT_EQ(ends, 1) << static_cast<int>(c.mode);
        if (c.mode == SplineFollower::WrapMode::Default) {
            // The follower still has its speed and keeps pushing against the end, but the callback
            // must not fire again while it stands there.
            Seconds(0.5f);
            EXPECT_EQ(ends, 1) << "an end is reached once";
        }
    }
}

TEST_F(SplineFollowerTest, StaysOnAPathThatMoves) {
    MakeRoad(SplineDirection::Forward, 0.0f);
    follower->SetPercent(0.5);
    // The new path has two points instead of three and lies five units to the side. The percent is
    // kept, so 0.5 now means {5, 0, 10}.
    path->SetPoints(LinePoints({{5, 0, 0}, {5, 0, 20}}));
    path->Rebuild();
    Frames(1);
    // With no speed the follower has no travel of its own here, so it must place itself again
    // because the path was rebuilt.
    EXPECT_NEAR(Dist(follower->transform().position(), {5, 0, 10}), 0.0f, 1e-4f);
}

TEST_F(SplineFollowerTest, StartsAtItsStartPositionUnlessPlacedBefore) {
    SplineFollower* placed = nullptr;
    Build([&] {
        path = MakePath(LinePoints({{0, 0, 0}, {0, 0, 20}}));
        follower = GameObject::Create("barrel A")->AddComponent<SplineFollower>();
        follower->spline = path;
        follower->follow = false;
        follower->startPosition = 0.25;
        placed = GameObject::Create("barrel B")->AddComponent<SplineFollower>();
        placed->spline = path;
        placed->follow = false;
        placed->startPosition = 0.25;
        // Set while the objects are still being built. Both barrels have the same start position,
        // so only this call can explain why one ends at 0.75 × 20 = 15 and the other at 0.25 × 20
        // = 5.
        placed->SetPercent(0.75);
    });
    Frames(1);
    EXPECT_NEAR(Dist(follower->transform().position(), {0, 0, 5}), 0.0f, 1e-4f);
    EXPECT_NEAR(Dist(placed->transform().position(), {0, 0, 15}), 0.0f, 1e-4f);
}

// With travelInLongFrameSteps, a frame longer than one and a half physics steps does its travel in
// those steps, so each step sees the follower a step's travel further on; shorter frames travel in the
// frame update as before. Either way it covers speed × time.
TEST_F(SplineFollowerTest, ALongFramesTravelIsDoneInItsPhysicsSteps) {
    MakeRoad(SplineDirection::Forward, 6.0f);
    follower->travelInLongFrameSteps = true;
    std::vector<float> seen;
    Build([&] {
        struct Probe final : Behaviour {
            SplineFollower* follower = nullptr;
            std::vector<float>* seen = nullptr;
            // Only differences between readings are compared, so it does not matter whether the
            // probe runs before or after the follower within a step.
            void FixedUpdate() override { seen->push_back(follower->transform().position().z); }
        };
        auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
        probe->follower = follower;
        probe->seen = &seen;
    });
    Frames(1, 0.2f);  // ten steps
    ASSERT_EQ(seen.size(), 10u);
    // Ten readings have nine gaps of 6 × 0.02 = 0.12 units, 1.08 in all, and the test asks for
    // nine tenths of that. Travel done once in the frame update would give ten equal readings.
    EXPECT_GT(seen.back() - seen.front(), 0.9f * 6.0f * 0.02f * 9.0f) << "the steps saw it move through the frame";
    EXPECT_NEAR(follower->transform().position().z, 6.0f * 0.2f, 1e-3f);
    seen.clear();
    Frames(3, 1.0f / 60.0f);  // short frames: the frame update travels, the steps see it stand
    // Three frames of 1/60 s add 0.05 s to the 0.2 s before.
    EXPECT_NEAR(follower->transform().position().z, 6.0f * 0.25f, 2e-3f);
    // Two steps within one short frame would read the same z, since the follower stands still
    // between frame updates; strictly rising values rule that out.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << "one step per short frame at most";
}
