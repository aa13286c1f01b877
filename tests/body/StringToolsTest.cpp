// The string tools: the gun that winds a path round a mesh, the cooker that drives it over a list of
// parts, the optimizer that halves a path, the tester that holds a fill, and the elastic chain.
#include "BodyFixture.h"
#include "body/CharacterCooker.h"
#include "body/ElasticEffect.h"
#include "body/ElasticSegment.h"
#include "body/StringCreator.h"
#include "body/StringOptimizer.h"
#include "body/StringTester.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Debug.h"
#include <cmath>
#include <gmock/gmock.h>
#include <string>
#include <vector>

namespace {

// The angle in degrees between two rotations.
float AngleBetween(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }

class StringToolsTest : public BodyTest {
protected:
    void SetUp() override {
        BodyTest::SetUp();
        MainLoop::Get().SetPhysics(&PhysicsWorld::Get());
        _sync = Physics::autoSyncTransforms();
        Physics::SetAutoSyncTransforms(true);  // each ray sees the turntable where the last step put it
    }
    void TearDown() override {
        Physics::SetAutoSyncTransforms(_sync);
        BodyTest::TearDown();
    }

    // The gun at (0, 0, −2) looking along +z at a turntable on the origin.
    struct Rig {
        StringCreator* gun = nullptr;
        GameObject* table = nullptr;
        SplineComputer* path = nullptr;
    };
    static Rig MakeGun(float rotationSpeed = 90.0f, float heightSpeed = 1.0f, float pointDistance = 0.05f) {
        Rig r;
        GameObject* gun = GameObject::Create("Gun");
        gun->transform().SetPosition({0, 0, -2});
        r.gun = gun->AddComponent<StringCreator>();
        r.gun->rotationSpeed = rotationSpeed;
        r.gun->heightSpeed = heightSpeed;
        r.gun->pointDistance = pointDistance;
        r.table = GameObject::Create("Table");
        r.gun->meshTransform = r.table;
        GameObject* holder = GameObject::Create("Yarn");
        r.path = holder->AddComponent<SplineComputer>();
        r.gun->stringMesh = r.path;
        return r;
    }

    bool _sync = false;
};

// A point is added on an empty path, or once it is more than pointDistance from the path's last point,
// measured in the world even when the path lies in an object's own space.
TEST_F(StringToolsTest, CanAddPointMeasuresFromTheLastPointInTheWorld) {
    Rig r;
    Build([&] { r = MakeGun(90.0f, 1.0f, 0.1f); });
    EXPECT_TRUE(r.gun->CanAddPoint({0, 0, 0})) << "an empty path takes any point";
    EXPECT_TRUE(r.gun->CanAddPoint(r.gun->transform().position())) << "an empty path takes any point";

    r.path->space = SplineComputer::Space::Local;
    r.path->transform().SetPosition({5, 0, 0});
    r.path->SetPoints({SplinePoint({0, 0, 0})}, SplineComputer::Space::Local);  // at (5, 0, 0) in the world
    struct Case {
        Vector3 position;
        bool added;
    };
    const Case cases[] = {
        {{5.05f, 0, 0}, false},  // closer than pointDistance
        {{5.1f, 0, 0}, false},   // exactly pointDistance is not more than it
        {{5.15f, 0, 0}, true},   // farther
        {{5, 0, -0.2f}, true},
        {{0.05f, 0, 0}, true},   // close to the local position, far from the world one
    };
    for (const Case& c : cases) EXPECT_EQ(r.gun->CanAddPoint(c.position), c.added) << c.position.x << ", " << c.position.z;
}

// One step lifts the turntable along its own up axis by heightSpeed × 0.02 and turns it about that
// axis by rotationSpeed × 0.02 degrees, whatever the frame time; the hit becomes a world-space point of
// size 1 in transparent black with the surface's normal.
TEST_F(StringToolsTest, OneWindingStepLiftsTurnsAndRecordsTheHit) {
    Rig r;
    Build([&] {
        r = MakeGun(90.0f, 1.0f);
        // The table leans 90° on its side: its own up is the world's −x.
        r.table->transform().SetEulerAngles({0, 0, 90});
        GameObject* block = GameObject::Create("Block");
        block->transform().SetPosition({0, 0, 0});
        block->AddComponent<BoxCollider>()->size = {1, 1, 1};
    });
    const Quaternion before = r.table->transform().rotation();
    Time::SetTimeScale(0.5f);  // the step is the fixed one, not the frame's
    r.gun->ShotWithPoints();
    Time::SetTimeScale(1.0f);

    const Vector3 up = before * Vector3::up();
    EXPECT_NEAR(Vector3::Distance(r.table->transform().position(), up * 0.02f), 0.0f, 1e-5f);
    const Quaternion turned = r.table->transform().rotation();
    EXPECT_NEAR(AngleBetween(before, turned), 1.8f, 1e-2f);
    EXPECT_NEAR(Vector3::Distance(turned * Vector3::up(), up), 0.0f, 1e-4f) << "turned about its own up axis";

    ASSERT_EQ(r.path->pointCount(), 1);
    const SplinePoint p = r.path->GetPoint(0, SplineComputer::Space::World);
    EXPECT_NEAR(Vector3::Distance(p.position, {0, 0, -0.5f}), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(p.normal, {0, 0, -1}), 0.0f, 1e-4f);
    EXPECT_EQ(p.size, 1.0f);
    EXPECT_EQ(p.color, Color(0, 0, 0, 0));
    EXPECT_EQ(p.tangent, Vector3::zero());
    EXPECT_EQ(p.tangent2, Vector3::zero());

    r.gun->ShotWithPoints();  // the same spot again: too close to add
    EXPECT_EQ(r.path->pointCount(), 1);
}

// A ray that meets nothing adds no point, but the turntable has still risen and turned.
TEST_F(StringToolsTest, AMissAddsNothingButTheTableStillMoves) {
    Rig r;
    Build([&] { r = MakeGun(90.0f, 1.0f); });
    r.gun->ShotWithPoints();
    r.gun->ShotWithPoints();
    EXPECT_EQ(r.path->pointCount(), 0);
    EXPECT_NEAR(r.table->transform().position().y, 0.04f, 1e-5f);
    EXPECT_NEAR(r.table->transform().eulerAngles().y, 3.6f, 1e-3f);
}

// With nothing to cook the cooker finishes at its first physics step, says so, and shoots nothing.
TEST_F(StringToolsTest, CookerWithNoPartsFinishesAtOnce) {
    Rig r;
    CharacterCooker* cooker = nullptr;
    Build([&] {
        r = MakeGun();
        cooker = GameObject::Create("Cooker")->AddComponent<CharacterCooker>();
        cooker->partRoot = r.table;
        cooker->stringGun = r.gun;
    });
    std::vector<std::string> log;
    Debug::enabled = true;
    Debug::SetSink([&log](LogLevel level, std::string_view line) {
        if (level == LogLevel::Game) log.emplace_back(line);
    });
    Frames(1, kStep);
    Debug::SetSink(nullptr);
    Debug::enabled = false;
    EXPECT_TRUE(cooker->finished);
    EXPECT_EQ(log, std::vector<std::string>{"Finished Cooking"});
    EXPECT_EQ(r.table->transform().position(), Vector3::zero());
    Frames(5, kStep);
    EXPECT_EQ(r.table->transform().position(), Vector3::zero()) << "a finished cooker does nothing";
}

// Each part rides the turntable from its top down until the table has risen 1.5, gets its own
// local-space path wound round its surface, and is set down at its reference pose under the cooked
// root, keeping its yarn.
TEST_F(StringToolsTest, CookerWindsEachPartAndSetsItDownAtItsPose) {
    constexpr float kRadius = 0.2f, kHeight = 0.6f;
    Rig r;
    CharacterCooker* cooker = nullptr;
    std::vector<GameObject*> parts, poses;
    GameObject* cooked = nullptr;
    Build([&] {
        r = MakeGun(1125.0f, 0.5f, 0.01f);
        r.gun->stringMesh = nullptr;
        cooked = GameObject::Create("Cooked");
        cooked->transform().SetPosition({10, 0, 0});
        cooker = GameObject::Create("Cooker")->AddComponent<CharacterCooker>();
        cooker->partRoot = r.table;
        cooker->cookedRoot = cooked;
        cooker->stringGun = r.gun;
        for (int i = 0; i < 2; ++i) {
            GameObject* part = GameObject::Create("Part " + std::to_string(i));
            part->transform().SetPosition({-10.0f, 0.0f, 3.0f * static_cast<float>(i)});
            part->transform().SetEulerAngles({30, 40, 0});  // taken upright on the table whatever its pose
            part->AddComponent<MeshFilter>()->sharedMesh = Primitives::Cylinder(kRadius, kHeight, 32);
            part->AddComponent<MeshRenderer>();
            cooker->partsToCook.emplace_back(part);
            parts.push_back(part);
            GameObject* pose = GameObject::Create("Pose " + std::to_string(i), &cooked->transform());
            pose->transform().SetLocalPosition({0.0f, 1.0f + static_cast<float>(i), 0.0f});
            pose->transform().SetLocalEulerAngles({0.0f, 0.0f, 180.0f * static_cast<float>(i)});
            cooker->partsReference.emplace_back(pose);
            poses.push_back(pose);
        }
    });
    int steps = 0;
    while (!cooker->finished && steps < 2000) {
        Frames(1, kStep);
        ++steps;
    }
    ASSERT_TRUE(cooker->finished);
    // 1.5 / (0.5 × 0.02) = 150 steps of winding a part, and one to change parts.
    EXPECT_NEAR(steps, 2 * 151, 3);

    for (size_t i = 0; i < parts.size(); ++i) {
        const Transform& t = parts[i]->transform();
        EXPECT_EQ(t.parent(), &cooked->transform()) << i;
        EXPECT_NEAR(Vector3::Distance(t.position(), poses[i]->transform().position()), 0.0f, 1e-4f) << i;
        EXPECT_NEAR(AngleBetween(t.rotation(), poses[i]->transform().rotation()), 0.0f, 0.05f) << i;

        const auto* path = parts[i]->GetComponent<SplineComputer>();
        ASSERT_NE(path, nullptr) << i;
        EXPECT_EQ(path->space, SplineComputer::Space::Local);
        // 0.6 / 0.01 = 60 steps meet the part; the rest of the rise passes over it.
        EXPECT_NEAR(path->pointCount(), 60, 2) << i;
        float lowest = 1e9f, highest = -1e9f;
        for (int k = 0; k < path->pointCount(); ++k) {
            const Vector3 local = path->GetPointPosition(k, SplineComputer::Space::Local);
            EXPECT_NEAR(std::hypot(local.x, local.z), kRadius, 0.01f) << i << ": point " << k << " is off the surface";
            if (k > 0) {
                EXPECT_LT(local.y, path->GetPointPosition(k - 1, SplineComputer::Space::Local).y) << "wound top down";
            }
            lowest = std::min(lowest, local.y);
            highest = std::max(highest, local.y);
            // The yarn went with the part to its pose.
            const Vector3 world = path->GetPointPosition(k, SplineComputer::Space::World);
            EXPECT_NEAR(Vector3::Distance(world, t.TransformPoint(local)), 0.0f, 1e-4f);
        }
        EXPECT_NEAR(highest, kHeight / 2, 0.02f) << i;
        EXPECT_NEAR(lowest, -kHeight / 2, 0.02f) << i;
    }
}

// The optimizer keeps every other point once, at the same world positions. An odd count keeps its last
// point, so the path still ends where it did.
TEST_F(StringToolsTest, OptimizerHalvesThePointsOnce) {
    struct Case {
        int points;
        std::vector<int> kept;
    };
    const Case cases[] = {{6, {0, 2, 4}}, {5, {0, 2, 4}}, {2, {0}}, {1, {0}}, {0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        ResetEngine();
        SplineComputer* path = nullptr;
        std::vector<Vector3> world;
        Build([&] {
            GameObject* go = GameObject::Create("Yarn");
            go->transform().SetPosition({1, 2, 3});
            go->transform().SetEulerAngles({0, 90, 0});
            path = go->AddComponent<SplineComputer>();
            path->space = SplineComputer::Space::Local;
            std::vector<SplinePoint> points;
            for (int i = 0; i < c.points; ++i) points.emplace_back(Vector3(0, 0.1f * static_cast<float>(i), 0.5f));
            path->SetPoints(points, SplineComputer::Space::Local);
            for (int i = 0; i < c.points; ++i) world.push_back(path->GetPointPosition(i, SplineComputer::Space::World));
            go->AddComponent<StringOptimizer>();
        });
        Frames(3);
        ASSERT_EQ(path->pointCount(), static_cast<int>(c.kept.size()));
        for (size_t k = 0; k < c.kept.size(); ++k) {
            EXPECT_NEAR(Vector3::Distance(path->GetPointPosition(static_cast<int>(k)), world[static_cast<size_t>(c.kept[k])]), 0.0f, 1e-5f);
        }
    }
}

// The tester holds its part at its fill, each frame, against anything else that sets the fill.
TEST_F(StringToolsTest, TesterHoldsAPartAtItsFill) {
    PartRig r;
    StringTester* tester = nullptr;
    Build([&] {
        r = MakePart("Part", 8.0f, 10, {}, false);
        tester = GameObject::Create("Tester")->AddComponent<StringTester>();
        tester->part = r.part;
        tester->fill = 0.4f;
    });
    Frames(2);
    EXPECT_FLOAT_EQ(r.part->FillAmount(), 0.4f);
    EXPECT_TRUE(r.part->shouldUpdate) << "drawn clipped";
    r.part->FillAmount(1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(r.part->FillAmount(), 0.4f);
    tester->fill = 0.7f;
    Frames(1);
    EXPECT_FLOAT_EQ(r.part->FillAmount(), 0.7f);
}

class ElasticTest : public EngineTest {
protected:
    // root → a → b → c, each link 1 below the one above, and root → side.
    struct Chain {
        ElasticEffect* effect = nullptr;
        GameObject* root = nullptr;
        std::vector<GameObject*> links;  // a, b, c
        GameObject* side = nullptr;
    };
    static Chain MakeChain(float elasticity, float slackness, bool firstChildOnly = false, bool inverted = false) {
        Chain c;
        Build([&] {
            c.root = GameObject::Create("Root");
            Transform* above = &c.root->transform();
            for (const char* name : {"a", "b", "c"}) {
                GameObject* link = GameObject::Create(name, above);
                link->transform().SetLocalPosition({0, -1, 0});
                c.links.push_back(link);
                above = &link->transform();
            }
            c.side = GameObject::Create("side", &c.root->transform());
            c.side->transform().SetLocalPosition({1, 0, 0});
            c.effect = c.root->AddComponent<ElasticEffect>();
            c.effect->elasticity = elasticity;
            c.effect->slackness = slackness;
            c.effect->bendFirstChildOnly = firstChildOnly;
            c.effect->inverted = inverted;
        });
        return c;
    }
    static float Tip(const GameObject& link) { return AngleBetween(link.transform().localRotation(), Quaternion::identity()); }
    // The root moves 0.1 along +z in each of `frames` frames.
    static void Run(Chain& c, int frames) {
        for (int i = 0; i < frames; ++i) {
            c.root->transform().Translate({0, 0, 0.1f});
            Frames(1);
        }
    }
};

// Every transform below the effect gets a segment, numbered depth first from 1; the root has none.
TEST_F(ElasticTest, SegmentsAreNumberedDepthFirst) {
    Chain c = MakeChain(10.0f, 0.0f);
    EXPECT_EQ(c.root->GetComponent<ElasticSegment>(), nullptr);
    ASSERT_EQ(c.effect->elasticSegments.size(), 4u);
    const GameObject* order[] = {c.links[0], c.links[1], c.links[2], c.side};
    for (int i = 0; i < 4; ++i) {
        const ElasticSegment& s = *c.effect->elasticSegments[static_cast<size_t>(i)];
        EXPECT_EQ(&s.gameObject(), order[i]);
        EXPECT_EQ(s.index, i + 1);
        EXPECT_EQ(s.earlierPosition, order[i]->transform().position());
    }
}

// A link tips against its movement: moving 0.1 forward tips the first link by −0.1 × elasticity
// degrees about x, less the frame's spring back of Δt × index × 4 = 1/15 of the way.
TEST_F(ElasticTest, ALinkTipsByItsMovementAndTheInvertedOneTheOtherWay) {
    for (const bool inverted : {false, true}) {
        SCOPED_TRACE(inverted);
        ResetEngine();
        Chain c = MakeChain(10.0f, 0.0f, false, inverted);
        Frames(1);
        Run(c, 1);
        const Vector3 euler = c.links[0]->transform().localRotation().eulerAngles();
        const float x = euler.x > 180.0f ? euler.x - 360.0f : euler.x;
        EXPECT_NEAR(x, (inverted ? 1.0f : -1.0f) * (1.0f - 1.0f / 15.0f), 1e-3f);
        // Hanging below its root, the first link's child swings forward when it tips this way, back
        // when inverted.
        const float swing = c.links[1]->transform().position().z - c.root->transform().position().z;
        EXPECT_GT(inverted ? -swing : swing, 0.0f);
    }
}

// With slackness 0 every link springs back to rest once the chain stops; with 1 none ever does.
TEST_F(ElasticTest, SlacknessZeroReturnsToRestAndOneNever) {
    Chain springy = MakeChain(20.0f, 0.0f);
    Frames(1);
    Run(springy, 20);
    for (GameObject* link : springy.links) EXPECT_GT(Tip(*link), 1.0f) << link->name;
    EXPECT_GT(Tip(*springy.side), 1.0f);
    Frames(240);
    for (GameObject* link : springy.links) EXPECT_LT(Tip(*link), 0.01f) << link->name;
    EXPECT_LT(Tip(*springy.side), 0.01f);

    ResetEngine();
    Chain slack = MakeChain(20.0f, 1.0f);
    Frames(1);
    Run(slack, 20);
    std::vector<float> tipped;
    for (GameObject* link : slack.links) tipped.push_back(Tip(*link));
    Frames(240);
    for (size_t i = 0; i < slack.links.size(); ++i) {
        EXPECT_GT(tipped[i], 1.0f) << i;
        EXPECT_NEAR(Tip(*slack.links[i]), tipped[i], 1e-3f) << i << " came back";
    }
}

// At 60 frames a second with slackness 0, segment 3 goes 3 × 4 / 60 = 2/10 of the way back each frame.
TEST_F(ElasticTest, TheThirdSegmentBlendsTwoTenthsBackAFrame) {
    Chain c = MakeChain(10.0f, 0.0f);
    Frames(1);
    c.links[2]->transform().SetLocalEulerAngles({50, 0, 0});
    Frames(1);
    EXPECT_NEAR(Tip(*c.links[2]), 40.0f, 0.05f);
    Frames(1);
    EXPECT_NEAR(Tip(*c.links[2]), 32.0f, 0.05f);
}

// With bendFirstChildOnly only the segments with index 1 move.
TEST_F(ElasticTest, BendFirstChildOnlyMovesOnlyTheFirstChild) {
    Chain c = MakeChain(20.0f, 0.0f, true);
    Frames(1);
    Run(c, 10);
    EXPECT_GT(Tip(*c.links[0]), 1.0f);
    EXPECT_EQ(Tip(*c.links[1]), 0.0f);
    EXPECT_EQ(Tip(*c.links[2]), 0.0f);
    EXPECT_EQ(Tip(*c.side), 0.0f) << "index 4, though a child of the root";
}

}  // namespace
