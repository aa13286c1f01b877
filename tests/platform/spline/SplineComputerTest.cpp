/*
 * Checks the spline path itself: sampling, length, projection, travel and the rules for when it
 * rebuilds. Points go in through SetPoints or SetPointPosition, a rebuild turns them into samples,
 * and queries such as Evaluate and Project answer from the last rebuild. Percents run from 0 to 1
 * by distance along the path, so most expected values are plain fractions of a known length. A
 * path in local space also follows its transform, and only a change of scale makes it rebuild for
 * that.
 */
#include "SplineTestSupport.h"
#include "support/EngineHarness.h"
#include <string>

namespace {
using Type = SplineComputer::Type;

class SplineComputerTest : public EngineTest {};

// The name is there for failure messages, since one test body runs for every type.
struct TypeCase {
    const char* name;
    Type type;
};
const TypeCase kTypes[] = {
    {"CatmullRom", Type::CatmullRom}, {"BSpline", Type::BSpline}, {"Bezier", Type::Bezier}, {"Linear", Type::Linear}};
}  // namespace

TEST_F(SplineComputerTest, StraightLineEvaluatesAndMeasuresExactlyForEveryType) {
    for (const TypeCase& c : kTypes) {
        SplineComputer* path = nullptr;
        Build([&] { path = MakePath(LinePoints({{0, 0, 0}, {2.5f, 0, 0}, {5, 0, 0}, {7.5f, 0, 0}, {10, 0, 0}}), c.type); });
        EXPECT_NEAR(path->CalculateLength(), 10.0f, 1e-4f) << c.name;
        // Half of the ten units lies between 0.2 and 0.7, whichever type draws the line.
        EXPECT_NEAR(path->CalculateLength(0.2, 0.7), 5.0f, 1e-4f) << c.name;
        const SplineSample mid = path->Evaluate(0.5);
        EXPECT_NEAR(Dist(mid.position, {5, 0, 0}), 0.0f, 1e-4f) << c.name;
        EXPECT_NEAR(Dist(mid.direction, Vector3::right()), 0.0f, 1e-4f) << c.name;
        EXPECT_NEAR(Dist(mid.normal, Vector3::up()), 0.0f, 1e-4f) << c.name;
        EXPECT_NEAR(Dist(path->Evaluate(0.0).position, {0, 0, 0}), 0.0f, 1e-4f) << c.name;
        EXPECT_NEAR(Dist(path->Evaluate(1.0).position, {10, 0, 0}), 0.0f, 1e-4f) << c.name;
        // Neighbouring segments share the sample at their joint. Five points make four segments,
        // so a rate of 10 would give 41 samples, not 44.
        EXPECT_EQ(path->sampleCount(), 4 * path->sampleRate + 1) << c.name;
    }
}

TEST_F(SplineComputerTest, PercentIsByDistanceEvenWhenPointsAreUnevenlySpaced) {
    // By point index the middle would be the second point; by distance it is x = 5. (The Catmull-Rom
    // points are spaced so that the curve does not double back on the line.)
    const struct {
        Type type;
        std::vector<Vector3> points;
    } cases[] = {{Type::Linear, {{0, 0, 0}, {1, 0, 0}, {10, 0, 0}}}, {Type::CatmullRom, {{0, 0, 0}, {4, 0, 0}, {10, 0, 0}}}};
    for (const auto& c : cases) {
        SplineComputer* path = nullptr;
        Build([&] { path = MakePath(LinePoints(c.points), c.type); });
        // On the linear path 0.25 must give x = 2.5, which lies inside the long second leg,
        // although a quarter by index would still be on the first leg.
        for (double p : {0.05, 0.25, 0.5, 0.9}) {
            EXPECT_NEAR(path->Evaluate(p).position.x, 10.0 * p, 1e-4) << static_cast<int>(c.type) << " at " << p;
        }
    }
}

TEST_F(SplineComputerTest, CatmullRomCircleHasTheCircumferenceAndStaysOnTheCircle) {
    constexpr float r = 5.0f;
    const Vector3 centre(3, 1, -2);
    SplineComputer* path = nullptr;
    Build([&] { path = MakePath(CirclePoints(32, r, centre), Type::CatmullRom, true); });
    // The circumference is about 31.4 and one percent of it is allowed, as a curve through 32
    // points only approximates the circle.
    EXPECT_NEAR(path->CalculateLength(), 2.0f * Mathf::PI * r, 0.01f * 2.0f * Mathf::PI * r);
    for (const SplineSample& s : path->samples()) {
        EXPECT_NEAR(Dist(s.position, centre), r, 0.005f * r);
        // This is the check that tells a curve from a polygon. Straight chords between the 32
        // points would lean from the tangent by sin(π/32) ≈ 0.098 at their ends, well over the
        // 0.02 allowed, while their distance from the centre would still pass.
        EXPECT_NEAR(Vector3::Dot(s.direction, Vector3(s.position - centre).normalized()), 0.0f, 0.02f)
            << "the direction is tangent to the circle";
    }
    for (double p : {0.0, 0.13, 0.5, 0.77, 1.0}) EXPECT_NEAR(Dist(path->EvaluatePosition(p), centre), r, 0.005f * r);
    EXPECT_NEAR(Dist(path->EvaluatePosition(0.0), path->EvaluatePosition(1.0)), 0.0f, 1e-4f) << "closed";
}

TEST_F(SplineComputerTest, ProjectFindsTheNearestPlaceOnALine) {
    SplineComputer* path = nullptr;
    Build([&] { path = MakePath(LinePoints({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}})); });
    struct Case {
        Vector3 point;
        double percent;
    } cases[] = {{{3, 5, 0}, 0.3}, {{7.5f, -2, 4}, 0.75}, {{-4, 1, 0}, 0.0}, {{25, 0, 0}, 1.0}};
    for (const Case& c : cases) {
        const SplineSample s = path->Project(c.point);
        EXPECT_NEAR(s.percent, c.percent, 1e-4) << c.point.x;
        EXPECT_NEAR(Dist(s.position, {static_cast<float>(10.0 * c.percent), 0, 0}), 0.0f, 1e-3f);
    }
    // The nearest place on the whole path is 0.9, outside the range, so the answer is the end of
    // the range closest to it.
    EXPECT_NEAR(path->Project({9, 0, 0}, 0.0, 0.5).percent, 0.5, 1e-6) << "searched only inside the range";
}

TEST_F(SplineComputerTest, TravelMovesByDistanceAndStopsAtTheEnds) {
    SplineComputer* path = nullptr;
    Build([&] { path = MakePath(LinePoints({{0, 0, 0}, {0, 0, 20}}), Type::Linear); });
    struct Case {
        double start;
        float distance;
        SplineDirection direction;
        // On 20 units a distance of 5 is 0.25 of the path. The third case would reach 0.9 + 0.5 =
        // 1.4 and stops at 1; the fourth would reach 0.1 - 0.5 = -0.4 and stops at 0.
        double expected;
    } cases[] = {{0.0, 5.0f, SplineDirection::Forward, 0.25},
                 {0.5, 2.0f, SplineDirection::Backward, 0.4},
                 {0.9, 10.0f, SplineDirection::Forward, 1.0},
                 {0.1, 10.0f, SplineDirection::Backward, 0.0},
                 {1.0, 1.0f, SplineDirection::Backward, 0.95}};
    for (const Case& c : cases) {
        EXPECT_NEAR(path->Travel(c.start, c.distance, c.direction), c.expected, 1e-6) << c.start << " " << c.distance;
    }
}

TEST_F(SplineComputerTest, ChangedPointsMoveThePathAtTheNextRebuild) {
    SplineComputer* path = nullptr;
    int rebuilds = 0;
    Build([&] {
        path = MakePath(LinePoints({{0, 0, 0}, {10, 0, 0}}), Type::Linear);
        // Added after MakePath has done its first rebuild, so the counter sees only the later
        // ones.
        path->onRebuild.Add(path, [&] { ++rebuilds; });
    });
    path->SetPointPosition(1, {0, 0, 10});
    EXPECT_NEAR(Dist(path->EvaluatePosition(1.0), {10, 0, 0}), 0.0f, 1e-5f) << "queries read the last rebuild";
    const uint64_t version = path->version();
    Frames(1);
    EXPECT_NEAR(Dist(path->EvaluatePosition(1.0), {0, 0, 10}), 0.0f, 1e-5f) << "rebuilt in the frame update";
    // One edit, one frame, one rebuild: the version is read after the edit, so the step comes from
    // the rebuild and not from the setter.
    EXPECT_EQ(path->version(), version + 1);
    EXPECT_EQ(rebuilds, 1);
    Frames(3);
    EXPECT_EQ(path->version(), version + 1) << "nothing changed, nothing rebuilt";
    // Rebuild only leaves a request, which the next frame carries out even though no point has
    // changed. RebuildImmediate further down needs no frame.
    path->Rebuild();
    Frames(1);
    EXPECT_EQ(path->version(), version + 2) << "asked for";

    path->SetPointPosition(1, {0, 5, 0});
    path->RebuildImmediate();
    EXPECT_NEAR(Dist(path->EvaluatePosition(1.0), {0, 5, 0}), 0.0f, 1e-5f);
}

TEST_F(SplineComputerTest, LocalSpacePathFollowsItsTransform) {
    SplineComputer* path = nullptr;
    Build([&] {
        path = GameObject::Create("level")->AddComponent<SplineComputer>();
        path->space = SplineComputer::Space::Local;
        path->transform().SetPosition({100, 0, 0});
        // The points are given in local space, so the offset of 100 set just before is not taken
        // out of them. Nothing here rebuilds the path by hand.
        path->SetPoints(LinePoints({{0, 0, 0}, {0, 0, 10}}), SplineComputer::Space::Local);
    });
    EXPECT_NEAR(Dist(path->EvaluatePosition(1.0), {100, 0, 10}), 0.0f, 1e-4f) << "rebuilt when it woke";
    EXPECT_NEAR(Dist(path->GetPointPosition(1), {100, 0, 10}), 0.0f, 1e-4f);
    const uint64_t version = path->version();
    path->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    // Turning 90 degrees about y carries local +z to world +x, so the end {0, 0, 10} lands at 100
    // + 10 = 110. No frame has run: the transform is applied when the path is queried.
    EXPECT_NEAR(Dist(path->EvaluatePosition(1.0), {110, 0, 0}), 0.0f, 1e-4f) << "follows at once";
    EXPECT_NEAR(Dist(path->Evaluate(0.5).direction, Vector3::right()), 0.0f, 1e-4f);
    // In world space the path now runs from x = 100 to 110, and x = 104 is four tenths of the way.
    EXPECT_NEAR(path->Project({104, 3, 1}).percent, 0.4, 1e-4);
    Frames(1);
    EXPECT_EQ(path->version(), version) << "moving or turning the object needs no rebuild";
    path->transform().SetLocalScale({2, 2, 2});
    Frames(1);
    EXPECT_EQ(path->version(), version + 1) << "a new scale changes the lengths";
    EXPECT_NEAR(path->CalculateLength(), 20.0f, 1e-4f);
    path->SetPointPosition(1, {100, 0, 20});  // world space by default
    // The world point is {0, 0, 20} from the object. Undoing the turn gives {-20, 0, 0}, and
    // undoing the scale of 2 gives {-10, 0, 0}.
    EXPECT_NEAR(Dist(path->GetPointPosition(1, SplineComputer::Space::Local), {-10, 0, 0}), 0.0f, 1e-4f);
}

TEST_F(SplineComputerTest, ALocalPathsLengthsAndPercentsFollowEvenAndUnevenScales) {
    SplineComputer* path = nullptr;
    Build([&] {
        path = GameObject::Create("string")->AddComponent<SplineComputer>();
        path->space = SplineComputer::Space::Local;
        path->type = Type::Linear;
        path->SetPoints(LinePoints({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}), SplineComputer::Space::Local);
    });
    struct Step {
        Vector3 scale;
        float length;
        double cornerPercent;  // of the sample where the path turns
    };
    // Even, uneven (the first leg stretched), even again: the percents come back with the even scale.
    const Step steps[] = {{{2, 2, 2}, 40.0f, 0.5}, {{1, 1, 3}, 40.0f, 0.75}, {{3, 3, 3}, 60.0f, 0.5}, {{1, 1, 1}, 20.0f, 0.5}};
    for (const Step& s : steps) {
        path->transform().SetLocalScale(s.scale);
        // A turn does not change any length, so the expected values depend on the scale alone.
        path->transform().SetRotation(Quaternion::Euler(0, 30, 0));
        Frames(1);
        EXPECT_NEAR(path->CalculateLength(), s.length, 1e-3f) << "scale " << s.scale.x << "," << s.scale.y << "," << s.scale.z;
        const auto& samples = path->samples();
        // Both legs have the same number of samples, so the middle sample is the corner however
        // long the legs are.
        EXPECT_NEAR(samples[samples.size() / 2].percent, s.cornerPercent, 1e-5) << "scale " << s.scale.z;
    }
}

TEST_F(SplineComputerTest, SizeColourAndNormalFollowTheControlPoints) {
    SplineComputer* path = nullptr;
    Build([&] {
        std::vector<SplinePoint> points = LinePoints({{0, 0, 0}, {10, 0, 0}});
        points[0].color = Color::red();
        points[1].color = Color::blue();
        points[0].size = 1.0f;
        points[1].size = 3.0f;
        points[1].normal = Vector3(0, 1, 1);  // leans forward: the sample keeps only its part across the path
        path = MakePath(points, Type::Linear);
    });
    const SplineSample s = path->Evaluate(0.5);
    // Halfway between sizes 1 and 3 is 2, and halfway from red to blue leaves 0.5 in each of the
    // two channels.
    EXPECT_NEAR(s.size, 2.0f, 1e-5f);
    EXPECT_NEAR(s.color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(s.color.b, 0.5f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(s.normal, s.direction), 0.0f, 1e-5f);
    EXPECT_NEAR(s.normal.magnitude(), 1.0f, 1e-5f);
}

TEST_F(SplineComputerTest, DegeneratePathsGiveFiniteSamples) {
    // A loose string starts as two points at one place; a single point; no points at all.
    const std::vector<std::vector<SplinePoint>> cases = {
        LinePoints({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}), LinePoints({{1, 2, 3}}), {}};
    for (const auto& points : cases) {
        SplineComputer* path = nullptr;
        Build([&] { path = MakePath(points); });
        // Compared exactly: a path without extent has length zero, not merely a small one.
        EXPECT_EQ(path->CalculateLength(), 0.0f);
        for (double p : {0.0, 0.5, 1.0}) {
            const SplineSample s = path->Evaluate(p);
            EXPECT_TRUE(std::isfinite(s.position.x) && std::isfinite(s.direction.x) && std::isfinite(s.normal.x));
            // With no two distinct points there is nothing to take a direction from, yet callers
            // still get a unit direction with a normal across it.
            EXPECT_NEAR(s.direction.magnitude(), 1.0f, 1e-4f) << points.size();
            EXPECT_NEAR(Vector3::Dot(s.direction, s.normal), 0.0f, 1e-4f) << points.size();
        }
        // A distance cannot be turned into a percent by dividing by a length of zero, so the start
        // percent comes back unchanged.
        EXPECT_EQ(path->Travel(0.5, 3.0f), 0.5);
    }
}

TEST_F(SplineComputerTest, RebuildListenersEndWithTheirOwner) {
    SplineComputer* path = nullptr;
    GameObject* user = nullptr;
    int calls = 0;
    Build([&] {
        path = MakePath(LinePoints({{0, 0, 0}, {1, 0, 0}}));
        user = GameObject::Create("user");
        path->onRebuild.Add(path->GetComponent<SplineComputer>(), [&] { ++calls; });
        // The two listeners add 1 and 100, so the total shows which of them ran: the second
        // rebuild must bring 101 to 102, where 201 would mean only the destroyed owner's listener
        // was called and 202 both.
        path->onRebuild.Add(user->AddComponent<SplineComputer>(), [&] { calls += 100; });
    });
    path->RebuildImmediate();
    EXPECT_EQ(calls, 101);
    Object::Destroy(user);
    // The frame lets the destruction take effect before the path rebuilds again.
    Frames(1);
    path->RebuildImmediate();
    EXPECT_EQ(calls, 102);
}
