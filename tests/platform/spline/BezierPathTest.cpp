/*
 * Checks BezierPath's queries by distance and by time on shapes with known answers: a straight
 * road, a quarter circle, and paths with one point or none. Points and directions are mostly
 * compared by their distance from the expected vector, so one tolerance covers all three axes.
 */
#include "platform/math/Mathf.h"
#include "platform/spline/BezierPath.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {
float Dist(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b); }
}  // namespace

TEST(BezierPathTest, StraightRoadMeasuresAndWrapsByInstruction) {
    const BezierPath road({{0, 0, 0}, {0, 0, 30}});
    EXPECT_NEAR(road.length(), 30.0f, 1e-3f);
    // On a road of length 30, distance 40 is 10 too far. Loop starts over and gives 10, Stop stays
    // at 30, and Reverse comes back to 20. Loop takes -5 to 25.
    struct Case {
        float distance;
        EndOfPathInstruction end;
        float z;
    } cases[] = {{10, EndOfPathInstruction::Loop, 10},    {40, EndOfPathInstruction::Loop, 10},
                 {-5, EndOfPathInstruction::Loop, 25},    {40, EndOfPathInstruction::Stop, 30},
                 {40, EndOfPathInstruction::Reverse, 20}, {-5, EndOfPathInstruction::Stop, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Dist(road.GetPointAtDistance(c.distance, c.end), {0, 0, c.z}), 0.0f, 1e-3f) << c.distance;
    }
    // Time is a fraction of the whole path, so 0.5 lies at 15.
    EXPECT_NEAR(Dist(road.GetPointAtTime(0.5f), {0, 0, 15}), 0.0f, 1e-3f);
    EXPECT_NEAR(Dist(road.GetRotationAtDistance(5) * Vector3::forward(), Vector3::forward()), 0.0f, 1e-4f);
    EXPECT_NEAR(Dist(road.GetDirectionAtDistance(40, EndOfPathInstruction::Reverse), Vector3::back()), 0.0f, 1e-4f)
        << "driving back after the turn";
}

TEST(BezierPathTest, QuarterCircleBendFollowsItsControls) {
    // The usual four-point quarter circle of radius 10 (controls at 0.5523 × r).
    constexpr float r = 10.0f, k = 0.5523f * r;
    // An end point, two controls and another end point form a single segment.
    const BezierPath bend({{r, 0, 0}, {r, 0, k}, {k, 0, r}, {0, 0, r}});
    EXPECT_EQ(bend.segmentCount(), 1);
    EXPECT_NEAR(bend.length(), 0.5f * Mathf::PI * r, 0.01f);
    for (float t : {0.0f, 0.3f, 0.5f, 0.8f, 1.0f}) {
        EXPECT_NEAR(bend.GetPointAtTime(t, EndOfPathInstruction::Stop).magnitude(), r, 0.01f) << t;
    }
    const Vector3 midDir = bend.GetDirectionAtTime(0.5f);
    // Halfway round, the bend has turned by 45 degrees, from heading along +z towards -x.
    EXPECT_NEAR(Dist(midDir, Vector3(-1, 0, 1).normalized()), 0.0f, 0.02f);
    const Vector3 up = bend.GetRotationAtTime(0.5f) * Vector3::up();
    EXPECT_NEAR(Dist(up, Vector3::up()), 0.0f, 1e-4f) << "vehicles stay upright";
}

TEST(BezierPathTest, EmptyAndSinglePointPathsAreSafe) {
    const BezierPath none;
    EXPECT_EQ(none.length(), 0.0f);
    // Without points there is nothing to interpolate, so the answer is the zero vector. A single
    // point is returned whatever the time.
    EXPECT_EQ(none.GetPointAtDistance(3), Vector3::zero());
    const BezierPath one({{1, 2, 3}});
    EXPECT_EQ(one.GetPointAtTime(0.7f), Vector3(1, 2, 3));
}
