// Launch maths against arcs worked out by hand, the flight samples, the propel receiver and the
// propulsion pad, under the run's gravity of 26.9.
#include "flow/LevelData.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Primitives.h"
#include "platform/scene/World.h"
#include "support/EngineHarness.h"
#include "track/Gem.h"
#include "track/PropelRigidbody.h"
#include "track/PropulsionPad.h"
#include "track/TrajectoryLine.h"
#include "track/TrajectoryMath.h"
#include <cmath>
#include <limits>
#include <vector>

namespace {
// Checks launches by flying them: a closed-form position formula, kept apart from the code under
// test, says where a body is after t seconds, and the computed velocities and sampled points are
// compared with it. The fixture sets the engine's gravity to the same constant the formula uses,
// so the two must change together. The pad tests build on that fixture with a small scene, run one
// frame, then look at what the pad moved. The gem test joins the parts, expecting gems along the
// sampled flight.
constexpr float kG = 26.9f;

class TrajectoryTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The worked velocities hold for this gravity alone: over t seconds the fall is 13.45 t²,
        // so a launch needs 13.45 t of upward speed on top of the climb divided by t.
        Physics::SetGravity({0, -kG, 0});
    }
    // Where a body launched at s with velocity v is t seconds later.
    static Vector3 Flight(const Vector3& s, const Vector3& v, float t) { return s + v * t + Vector3(0, -kG, 0) * (0.5f * t * t); }
};

// The tolerance applies to each axis by itself, not to the distance, so a failure shows which
// component is off.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST_F(TrajectoryTest, LaunchVelocitiesReachTheirTargetsInTheirTime) {
    struct Case {
        const char* name;
        Vector3 start, end;
        float time;
        Vector3 velocity;  // worked out by hand
        bool reachesEnd;   // false: straight up, reaching the end's height only
    };
    // For "down and sideways", 3 and 4 across in 0.5 s give 6 and 8, and the drop of 4 gives -8,
    // to which 13.45 × 0.5 = 6.725 is added against gravity.
    const Case cases[] = {
        {"flat", {0, 0, 0}, {0, 0, 10}, 1.0f, {0, 13.45f, 10}, true},
        {"up onto a ledge", {0, 0, 0}, {0, 5, 10}, 2.0f, {0, 2.5f + 26.9f, 5}, true},
        {"down and sideways", {0, 4, 0}, {3, 0, 4}, 0.5f, {6, -8.0f + 6.725f, 8}, true},
        {"too close: 0.3 across", {0, 0, 0}, {0.3f, 2, 0}, 1.0f, {0, 2.0f + 13.45f, 0}, false},
        {"exactly 0.5 across counts as too close", {1, 0, 2}, {1.5f, 0, 2}, 1.0f, {0, 13.45f, 0}, false},
        {"just beyond 0.5", {0, 0, 0}, {0, 0, 0.51f}, 1.0f, {0, 13.45f, 0.51f}, true},
    };
    for (const Case& c : cases) {
        const Vector3 v = TrajectoryMath::CalculateVelocity(c.start, c.end, c.time);
        ExpectNear(v, c.velocity, 1e-4f, c.name);
        // Closeness is measured across the ground: the 0.3 case also climbs 2, well over 0.5 in
        // all, and still counts as too close. The limit itself is included, and 1.5 - 1 is exact
        // in floats, so that case sits right on it.
        EXPECT_EQ(TrajectoryMath::TargetTooClose(c.start, c.end), !c.reachesEnd) << c.name;
        const Vector3 landed = Flight(c.start, v, c.time);
        if (c.reachesEnd) {
            ExpectNear(landed, c.end, 1e-3f, c.name);
        } else {
            EXPECT_NEAR(landed.y, c.end.y, 1e-3f) << c.name << ": at the target's height, straight above the start";
        }
    }
}

TEST_F(TrajectoryTest, NoTimeToFlyGivesNoLaunch) {
    // Dividing by the time would give an infinite or backward launch: nothing is launched instead.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Infinity needs its own case: it passes a test for being above zero, yet makes the upward
    // speed infinite. NaN fails every ordered comparison, so a check written as t <= 0 would let
    // it through.
    for (const float t : {0.0f, -1.0f, nan, std::numeric_limits<float>::infinity()}) {
        const Vector3 v = TrajectoryMath::CalculateVelocity({0, 0, 0}, {0, 0, 10}, t);
        EXPECT_EQ(v.x, 0.0f) << t;
        EXPECT_EQ(v.y, 0.0f) << t;
        EXPECT_EQ(v.z, 0.0f) << t;
        EXPECT_TRUE(TrajectoryLine::GetPositions({0, 0, 0}, {0, 0, 10}, t).empty()) << t;
    }
}

TEST_F(TrajectoryTest, FlightSamplesAreTheArcsPositionsEndingJustBeforeTheLanding) {
    const Vector3 s(0, 0, 0), e(0, 0, 10);
    const Vector3 v = TrajectoryMath::CalculateVelocity(s, e, 1.0f);
    // The launch is 13.45 up and 10 forward, a speed of about 16.76, and the sample step is one
    // over that, about 0.06 s.
    const float m = v.magnitude();
    ASSERT_GT(m, 16.0f);
    ASSERT_LT(m, 17.0f);
    const std::vector<Vector3> points = TrajectoryLine::GetPositions(s, e, 1.0f);
    ASSERT_EQ(points.size(), 16u);
    const float dt = 1.0f / m;
    for (size_t k = 0; k < points.size(); ++k) {
        ExpectNear(points[k], Flight(s, v, dt * static_cast<float>(k + 1)), 1e-3f, "the exact position at (k + 1) dt");
    }
    // The 16th sample falls at about 0.955 s, at z 9.55 and height 0.58.
    EXPECT_LT(points.back().z, e.z) << "short of the target …";
    EXPECT_GT(points.back().y, e.y) << "… and slightly above it";
    EXPECT_LT(points.back().y, 1.0f);
}

// The counts expected in these tests fit the speed rounded to the nearest whole number, less one:
// 16.76 gives 16 and 10.3 gives 9. The last launch covers 0.1, which is too close, so it loses its
// forward part and keeps a speed of 1.345, which rounds to 1 and leaves no samples.
TEST_F(TrajectoryTest, SampleCountsFollowTheSpeed) {
    // A straight-up launch of speed 10.3 (no horizontal part): 9 points, all at the origin for tools.
    const float up = 10.3f / (0.5f * kG);
    // Start and end are the same point away from the origin, so zero points cannot be mistaken for
    // samples taken at the start.
    const std::vector<Vector3> vertical = TrajectoryLine::GetPositions({2, 1, 3}, {2, 1, 3}, up);
    ASSERT_EQ(vertical.size(), 9u);
    for (const Vector3& p : vertical) EXPECT_EQ(p, Vector3::zero());
    // Below a speed of 1.5 there are none.
    EXPECT_TRUE(TrajectoryLine::GetPositions({0, 0, 0}, {0, 0, 0.1f}, 0.1f).empty());
}

TEST_F(TrajectoryTest, ThePropelReceiverSetsTheBodysVelocity) {
    PropelRigidbody* withBody = nullptr;
    PropelRigidbody* without = nullptr;
    Rigidbody* body = nullptr;
    Build([&] {
        GameObject* a = GameObject::Create("Runner");
        body = a->AddComponent<Rigidbody>();
        withBody = a->AddComponent<PropelRigidbody>();
        without = GameObject::Create("Prop")->AddComponent<PropelRigidbody>();
    });
    EXPECT_EQ(withBody->cachedRigidbody3D.get(), body) << "found on its object when created";
    withBody->React({1, 12, -2});
    // No frame runs between the call and this check, so gravity has not yet changed the velocity
    // and exact equality holds.
    EXPECT_EQ(body->velocity(), Vector3(1, 12, -2));
    without->React({1, 12, -2});  // nothing to launch
    EXPECT_FALSE(without->cachedRigidbody3D);
}

class PropulsionPadTest : public TrajectoryTest {
protected:
    PropulsionPad* pad = nullptr;
    GameObject* padParent = nullptr;
    GameObject* landing = nullptr;

    // A pad at z 10 on a parent at y 2, its landing point at (4, 1, 40); roads at the given z.
    void BuildPad(std::vector<float> roadsZ) {
        Build([&] {
            for (float z : roadsZ) {
                GameObject* road = Primitives::CreateObject(PrimitiveType::Cube, "Road", nullptr, nullptr);
                road->transform().SetPosition({0, -0.5f, z});
                road->transform().SetLocalScale({7, 1, 10});
                road->AddComponent<Road>();
            }
            padParent = GameObject::Create("Pad Holder");
            padParent->transform().SetPosition({0, 2, 10});
            GameObject* go = GameObject::Create("Pad", &padParent->transform());
            landing = GameObject::Create("Landing");
            landing->transform().SetPosition({4, 1, 40});
            pad = go->AddComponent<PropulsionPad>();
            pad->targetPosition = landing;
            // The pad gets its gems through this factory, so a test can count them by finding the
            // Gem components in the world.
            pad->trajectoryObject = [](Transform* parent) {
                GameObject* gem = GameObject::Create("Gem", parent);
                gem->AddComponent<Gem>();
                return gem;
            };
        });
        // The tests read the parent's height and the landing point after this frame, so anything
        // that must override the pad's placement has to be set after BuildPad returns.
        Frames(1);
    }
};

TEST_F(PropulsionPadTest, TheLandingPointMovesToTheNextRoadAhead) {
    BuildPad({-20.0f, 30.0f, 60.0f});  // behind the pad, the next one ahead (near edge z 25), a later one
    EXPECT_FLOAT_EQ(padParent->transform().position().y, PropulsionPad::kPadHeight);
    EXPECT_FLOAT_EQ(padParent->transform().position().z, 10.0f);
    // The road is 10 long and centred at 30, so its near edge is 30 - 5 = 25 and the point lands
    // at 25.5. Its sideways 4 becomes 0, while its height of 1 is kept.
    ExpectNear(landing->transform().position(), Vector3(0, 1, 25.5f), 1e-4f, "centred, half a unit onto the road");
}

TEST_F(PropulsionPadTest, WithNoRoadAheadTheLandingPointStays) {
    BuildPad({-20.0f});
    ExpectNear(landing->transform().position(), Vector3(4, 1, 40), 1e-6f, "where the scene put it");
}

TEST_F(PropulsionPadTest, GemsAreLaidAlongTheMiddleThirdOfTheFlightOnce) {
    BuildPad({});
    // With no roads the pad leaves the landing point alone, and moving it here repeats the flat
    // flight of the sample test.
    landing->transform().SetPosition({0, 0, 10});
    pad->CreateGems(1.0f, {0, 0, 0});  // the 16-sample flight: points 5 to 10
    std::vector<Gem*> gems;
    World::Get().FindObjectsOfType(gems);
    // A third of 16 samples is 5 and two thirds is 10 in whole numbers; both ends are included,
    // which makes six gems.
    ASSERT_EQ(gems.size(), 6u);
    const std::vector<Vector3> flight = TrajectoryLine::GetPositions({0, 0, 0}, {0, 0, 10}, 1.0f);
    // The flight has no sideways part, so the first gem's x is the shift itself, and the loop then
    // checks that the others share it. Matching gem i to sample i + 5 relies on the search
    // returning gems in the order they were laid.
    const float r = gems[0]->transform().position().x;
    EXPECT_GE(r, -1.0f);
    EXPECT_LE(r, 1.0f);
    for (size_t i = 0; i < gems.size(); ++i) {
        ExpectNear(gems[i]->transform().position(), flight[i + 5] + Vector3(r, 3, 0), 1e-4f, "3 up, one sideways shift");
    }
    pad->CreateGems(1.0f, {0, 0, 0});
    gems.clear();
    World::Get().FindObjectsOfType(gems);
    EXPECT_EQ(gems.size(), 6u) << "a pad lays its gems once";
}

}  // namespace
