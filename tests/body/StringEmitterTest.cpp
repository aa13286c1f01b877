/*
 * Steps a small simulated scene with a fixed time step and checks how a string emitter takes
 * splines and nodes from a shared pool, lays points through them and hands them back. A test calls
 * MakeScene first, switches emission on with StartEmitting, advances time with Steps or
 * StepSeconds, and ends the string with StopEmitting, which needs two further steps to take
 * effect. The emitter drops its reference to a string when it cuts it, while the spline stays out
 * of the pool for another second, so tests save raw pointers beforehand to follow it. Two
 * parameterized suites cover node lifetimes and pools that run out, and the last groups cover
 * swing ropes and strings built from repeated meshes.
 */
#include "BodyFixture.h"
#include "flow/GameManager.h"
#include "platform/spline/SplineMesh.h"

namespace {

class StringEmitterTest : public BodyTest {
protected:
    PartRig rig;
    NodePool* pool = nullptr;
    StringEmitter* emitter = nullptr;
    GameManager* game = nullptr;

    // The static agent pointer outlives a test. Clearing it here keeps a game-over flag set in one
    // test from being read by the next.
    void TearDown() override {
        GameManager::agent = nullptr;
        BodyTest::TearDown();
    }

    // Has to run before the other helpers that touch the emitter, since it fills in pool, rig and
    // emitter. Zero nodes or zero splines is a valid request, used to test an empty pool. The
    // point limit is set inside Build, before the first step runs, and that one step passes before
    // any test switches emission on.
    void MakeScene(int nodes, int splines, int maxPoints = 50) {
        Build([&] {
            pool = MakePool(nodes, splines);
            rig = MakePart("Arm", 8.0f, 10, {}, /*copyFill=*/false);
            rig.emitter->maxSplinePoints = maxPoints;
        });
        emitter = rig.emitter;
        Steps(1);
    }
    // The game manager, dormant: only its game-over flag is read.
    void MakeGame() {
        Build([&] {
            GameObject* go = GameObject::Create("GameManager");
            go->SetActive(false);
            game = go->AddComponent<GameManager>();
        });
        GameManager::agent = game;
    }
    static void Steps(int n) { Frames(n, kStep); }
    // Adding 0.5 before the cast rounds to the nearest step instead of truncating. With a step of
    // 0.02 s, 0.9 s gives 45 steps even if the float division lands just under 45.
    static void StepSeconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }
    // Both flags are needed: canAdd alone going false is what ends a string, and after a cut
    // canAdd is true again while canEmit stays false, so setting both also restarts an emitter.
    void StartEmitting() {
        emitter->canEmit = true;
        emitter->canAdd = true;
    }
    // The part stops shrinking: the next step closes, the one after cuts the string.
    void StopEmitting() { emitter->canAdd = false; }
    void MoveEmitter(const Vector3& p) { emitter->transform().SetPosition(p); }
    static bool Near(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b) < 1e-4f; }
};

// ---- Emitting --------------------------------------------------------------------------------------

TEST_F(StringEmitterTest, TheFirstStepMakesThreePointsThenOnePointPerEmissionRate) {
    MakeScene(40, 2);
    StartEmitting();
    Steps(1);
    SplineComputer* s = emitter->stringEffect.get();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->gameObject().activeSelf());
    EXPECT_EQ(s->pointCount(), 3) << "two points and at once a third at the same place";
    EXPECT_EQ(emitter->currentIndex, 3);
    EXPECT_EQ(s->type, SplineComputer::Type::CatmullRom);
    EXPECT_EQ(s->sampleRate, 6);
    ASSERT_TRUE(emitter->currentTubeGenerator);
    EXPECT_EQ(emitter->currentTubeGenerator->sides, 4);
    EXPECT_FLOAT_EQ(emitter->currentTubeGenerator->size, 0.1f);

    const struct {
        int steps;
        int points;
    } timeline[] = {{19, 3}, {10, 4}, {25, 5}};  // 0.4 s, 0.6 s, 1.1 s after the start
    // The step counts are increments on top of the first step: 1 + 19 = 20 steps is 0.4 s, 30 is
    // 0.6 s and 55 is 1.1 s. A fourth point after 0.5 s and a fifth after 1.0 s fit an emission
    // interval of half a second.
    for (const auto& t : timeline) {
        Steps(t.steps);
        EXPECT_EQ(s->pointCount(), t.points) << "after " << t.steps << " more steps";
    }
    // Each point is written where the emitter is, in the part's colour at its fill.
    MoveEmitter(Vector3(1, 2, 3));
    // These 25 steps run from 1.1 s to 1.6 s, so exactly one emission, at about 1.5 s, falls after
    // the move. It makes the sixth point, index 5.
    Steps(25);
    EXPECT_EQ(s->pointCount(), 6);
    EXPECT_TRUE(Near(s->GetPointPosition(5), Vector3(1, 2, 3)));
    EXPECT_EQ(s->GetPointColor(5), rig.part->GetColorAtCurrenHealth());
}

TEST_F(StringEmitterTest, AtMostMaxPointsPlusOneTheStringSlidesAlongBehindTheBody) {
    // At 0.1 s per point, a new point is due every 5 steps, so 60 steps would lay far more than
    // five points. The limit of 4 therefore holds the count at 5, and currentIndex has to stop at
    // 5 with it instead of counting on.
    MakeScene(60, 1, /*maxPoints=*/4);
    emitter->emissionRate = 0.1f;
    StartEmitting();
    SplineComputer* s = nullptr;
    for (int i = 0; i < 60; ++i) {
        MoveEmitter(Vector3(0, 0, 0.1f * static_cast<float>(i)));
        Steps(1);
        // Fetched again on each pass because the emitter has no string until the first step has
        // run.
        s = emitter->stringEffect.get();
        ASSERT_NE(s, nullptr);
        ASSERT_LE(s->pointCount(), 5);
    }
    EXPECT_EQ(s->pointCount(), 5);
    EXPECT_EQ(emitter->currentIndex, 5);
}

TEST_F(StringEmitterTest, WhenThePartStopsShrinkingTheStringIsCutAndReturnedASecondLater) {
    MakeScene(40, 2);
    StartEmitting();
    Steps(10);
    // Saved now because the emitter's own reference is null after the cut, and the rest of the
    // test follows the spline on its way back to the pool.
    SplineComputer* s = emitter->stringEffect.get();
    ASSERT_NE(s, nullptr);
    StopEmitting();
    Steps(1);
    EXPECT_FALSE(emitter->canEmit) << "closing";
    EXPECT_EQ(emitter->stringEffect.get(), s);
    Steps(1);
    EXPECT_EQ(emitter->stringEffect.get(), nullptr) << "cut";
    EXPECT_EQ(emitter->currentIndex, 0);
    // canAdd is reset by the cut, but canEmit stays false, so no new string starts until a test
    // asks for one.
    EXPECT_TRUE(emitter->canAdd);
    EXPECT_FALSE(emitter->canUpdate);

    StepSeconds(0.9f);
    EXPECT_TRUE(s->gameObject().activeSelf()) << "left in the scene for a second";
    EXPECT_FALSE(Listed(pool->splines, s));
    // 0.9 s and 0.2 s make 1.1 s since the cut, just past the one-second delay. The spline must
    // come back inactive and with no points, ready for another string.
    StepSeconds(0.2f);
    EXPECT_FALSE(s->gameObject().activeSelf());
    EXPECT_EQ(s->pointCount(), 0);
    EXPECT_TRUE(Listed(pool->splines, s));
}

TEST_F(StringEmitterTest, AStringCutAfterTheGameIsOverStaysInTheScene) {
    MakeScene(40, 2);
    MakeGame();
    StartEmitting();
    Steps(10);
    SplineComputer* s = emitter->stringEffect.get();
    game->isGameOver = true;
    StopEmitting();
    Steps(2);
    // Twice the normal return delay, so a return that was merely scheduled would have happened by
    // now. The three points must still be there too: the string may not be emptied in place.
    StepSeconds(2.0f);
    EXPECT_TRUE(s->gameObject().activeSelf());
    EXPECT_EQ(s->pointCount(), 3);
    EXPECT_FALSE(Listed(pool->splines, s));
}

TEST_F(StringEmitterTest, DisableRopeHidesTheStringButItStillGoesBackToThePool) {
    MakeScene(40, 2);
    StartEmitting();
    Steps(5);
    SplineComputer* s = emitter->stringEffect.get();
    // Only the string's object is deactivated. The emitter keeps its reference, which is what lets
    // the usual close, cut and delayed return still find the spline below.
    rig.part->ForceStopnEmitting();
    EXPECT_FALSE(s->gameObject().activeSelf());
    EXPECT_EQ(emitter->stringEffect.get(), s);
    StopEmitting();
    Steps(2);
    StepSeconds(1.1f);
    EXPECT_TRUE(Listed(pool->splines, s));
}

TEST_F(StringEmitterTest, AForceStoppedEmitterNeverEmitsNorDrawsARope) {
    MakeScene(40, 2);
    GameObject* hang = GameObject::Create("Hang");
    // Set before either request, so it has to block both ways of taking a spline: loose emission
    // and the swing rope. The pool must end as it began, with two splines listed and no node
    // handed out.
    emitter->forceStop = true;
    StartEmitting();
    Steps(10);
    emitter->CreateSwingRope(&hang->transform());
    Steps(10);
    EXPECT_EQ(emitter->stringEffect.get(), nullptr);
    EXPECT_EQ(pool->splines.size(), 2u);
    EXPECT_TRUE(pool->inUseNodes.empty());
}

// ---- Nodes -----------------------------------------------------------------------------------------

struct LifetimeCase {
    const char* name;
    int node;        // order in which the node was handed out
    float inUseAt;   // s after the string started: still bound
    float freeAt;    // s after the string started: back in the pool
};

class NodeLifetimeTest : public StringEmitterTest, public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(NodeLifetimeTest, NodesGoBackAfterTheirLifetime) {
    const LifetimeCase& c = GetParam();
    MakeScene(60, 1);
    StartEmitting();
    Steps(1);
    ASSERT_GT(pool->inUseNodes.size(), static_cast<size_t>(c.node));
    // The pointer is taken once, right after the first step, while the list's order still matches
    // the order of handing out. Emission goes on during the test and the list changes, so the
    // index would not keep naming the same node.
    PathNode* node = pool->inUseNodes[static_cast<size_t>(c.node)].get();
    StepSeconds(c.inUseAt);
    EXPECT_TRUE(Listed(pool->inUseNodes, node));
    EXPECT_TRUE(node->gameObject().activeSelf());
    EXPECT_FALSE(node->connections().empty());
    // Both times count from the same start, so only the difference is left to run: 1.6 - 1.4 = 0.2
    // s, or 10 steps.
    StepSeconds(c.freeAt - c.inUseAt);
    EXPECT_TRUE(Listed(pool->nodes, node));
    EXPECT_FALSE(node->gameObject().activeSelf());
    EXPECT_TRUE(node->connections().empty());
    EXPECT_TRUE(PoolConsistent(*pool));
}

// A node that falls off the track (or through it) goes back as soon as its fall is faster than loose
// yarn lands, and its point stays where the node left it: the string lies there instead of stretching
// down for ever. A node that lands in time keeps its lifetime.
TEST_F(StringEmitterTest, ANodeFallingAwayGoesBackAndItsPointStays) {
    MakeScene(10, 1);
    StartEmitting();
    Steps(1);
    StopEmitting();
    Steps(2);
    ASSERT_GE(pool->inUseNodes.size(), 2u);
    // This is the string's first node, with a lifetime of 1.5 s. The whole test takes only about
    // 0.3 s, so neither that lifetime nor the one-second return of the cut string can explain its
    // going back; only the fall speed can.
    PathNode* falling = pool->inUseNodes[0].get();
    PathNode* landed = pool->inUseNodes[1].get();
    Rigidbody* body = falling->GetComponent<Rigidbody>();
    body->SetVelocity({0.0f, -0.5f * NodePool::kLostNodeFallSpeed, 0.0f});
    Steps(1);
    EXPECT_TRUE(Listed(pool->inUseNodes, falling)) << "a fall as fast as a landing";
    ASSERT_FALSE(falling->connections().empty());
    // Copied by value, because the node's connections are emptied when it goes back and a
    // reference into them would dangle. The copy still names the spline and point index to watch
    // afterwards.
    const PathNode::Connection link = falling->connections().front();
    ASSERT_TRUE(link.spline);
    body->SetVelocity({0.0f, -1.5f * NodePool::kLostNodeFallSpeed, 0.0f});
    Frames(1, kStep);
    EXPECT_TRUE(Listed(pool->nodes, falling)) << "back in the pool";
    EXPECT_TRUE(falling->connections().empty());
    const float y = link.spline->GetPointPosition(link.pointIndex).y;
    Steps(10);
    EXPECT_FLOAT_EQ(link.spline->GetPointPosition(link.pointIndex).y, y) << "the point falls no further";
    EXPECT_TRUE(Listed(pool->inUseNodes, landed));
    EXPECT_TRUE(PoolConsistent(*pool));
}

// The first step hands out the string's first node (1.5 s), its second (superseded by the third point
// in the same step: 10 s) and the third (superseded by the fourth point 0.5 s later: 10.5 s).
INSTANTIATE_TEST_SUITE_P(Lifetimes, NodeLifetimeTest,
                         ::testing::Values(LifetimeCase{"FirstNodeOfTheString", 0, 1.4f, 1.6f},
                                           LifetimeCase{"NodeSupersededAtTheStart", 1, 9.9f, 10.1f},
                                           LifetimeCase{"NodeSupersededHalfASecondLater", 2, 10.4f, 10.7f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StringEmitterTest, TheNewestNodeOfAReplacedStringGoesBackAtOnce) {
    // Two splines are needed: the cut string holds its own for a second, and the next string
    // starts well before that.
    MakeScene(60, 2);
    StartEmitting();
    Steps(10);
    // Read before the cut. Starting the next string makes the emitter release this node and point
    // lastNode at one of its own.
    PathNode* newest = emitter->lastNode.get();
    ASSERT_NE(newest, nullptr);
    StopEmitting();
    Steps(2);
    EXPECT_TRUE(Listed(pool->inUseNodes, newest)) << "a cut string keeps its newest node";
    StartEmitting();
    Steps(1);
    EXPECT_TRUE(Listed(pool->nodes, newest));
    EXPECT_NE(emitter->lastNode.get(), newest);
}

TEST_F(StringEmitterTest, ANodeComesBackOncePerHandOut) {
    MakeScene(2, 0);
    PathNode* node = pool->CreateNode();
    ASSERT_NE(node, nullptr);
    // Four requests for one hand-out, two delayed and two immediate. The node must be listed once,
    // so the pool holds 2 nodes and not 3 or more.
    pool->RemoveNode(node, 0.5f);
    pool->RemoveNode(node, 1.0f);  // asked again, as an emitter with an empty pool would
    pool->RemoveNode(node);        // and back at once
    pool->RemoveNode(node);
    EXPECT_TRUE(PoolConsistent(*pool));
    EXPECT_EQ(pool->nodes.size(), 2u);

    // Handed out again: the returns asked for its earlier hand-out must not take it from its new user.
    PathNode* again = nullptr;
    while ((again = pool->CreateNode()) != node) ASSERT_NE(again, nullptr);
    // Longer than both earlier delays of 0.5 s and 1.0 s, so a stale request that still applied
    // would have pulled the node back by now.
    StepSeconds(1.5f);
    EXPECT_TRUE(Listed(pool->inUseNodes, node));
    EXPECT_TRUE(node->gameObject().activeSelf());

    pool->RemoveNode(node, 0.5f);
    pool->RemoveNode(node, 2.0f);  // the earlier of two returns of one hand-out counts
    StepSeconds(0.6f);
    EXPECT_TRUE(Listed(pool->nodes, node));
    EXPECT_TRUE(PoolConsistent(*pool));
    // The 2.0 s request has to vanish along with the 0.5 s one that was carried out. Left pending,
    // it could take the node from a later user.
    EXPECT_EQ(pool->pendingReturnCount(), 0);
}

// ---- Running out ------------------------------------------------------------------------------------

struct ExhaustionCase {
    const char* name;
    int nodes;
    int splines;
    bool string;      // a loose string exists after the first step
    int points;       // its points
    size_t inUse;     // nodes handed out
};

class PoolExhaustionTest : public StringEmitterTest, public ::testing::WithParamInterface<ExhaustionCase> {};

TEST_P(PoolExhaustionTest, AnEmptyPoolNeverBreaksTheStringNorHandsANodeBackTwice) {
    const ExhaustionCase& c = GetParam();
    MakeScene(c.nodes, c.splines);
    StartEmitting();
    Steps(1);
    EXPECT_EQ(static_cast<bool>(emitter->stringEffect), c.string);
    if (emitter->stringEffect) {
        EXPECT_EQ(emitter->stringEffect->pointCount(), c.points);
    }
    EXPECT_EQ(pool->inUseNodes.size(), c.inUse);

    // Twenty seconds of emission with the body moving, then the string is cut and everything settles.
    for (int i = 0; i < 1000; ++i) {
        MoveEmitter(Vector3(0, 0, 0.05f * static_cast<float>(i)));
        Steps(1);
        // Checked on every step, so a node lost or listed twice is reported at the step where it
        // happens and not after the pool has settled.
        ASSERT_TRUE(PoolConsistent(*pool)) << "step " << i;
        if (SplineComputer* s = emitter->stringEffect.get()) {
            // Without a free node the newest point is written again where the emitter is.
            ASSERT_TRUE(Near(s->GetPointPosition(s->pointCount() - 1), emitter->transform().position())) << "step " << i;
        }
    }
    StopEmitting();
    Steps(2);
    // Outlasts both the 10 s lifetime of superseded nodes and the one-second return of the cut
    // string, so no delayed return may be left.
    StepSeconds(11.0f);
    EXPECT_TRUE(PoolConsistent(*pool));
    // The newest node of the last string stays out until the emitter's next string.
    EXPECT_EQ(pool->nodes.size() + pool->inUseNodes.size(), static_cast<size_t>(c.nodes));
    EXPECT_LE(pool->inUseNodes.size(), 1u);
    EXPECT_EQ(pool->splines.size(), static_cast<size_t>(c.splines));
    EXPECT_EQ(pool->pendingReturnCount(), 0);
}

// The rows go from ample supply to none. With one node the string still has three points but only
// one node in use; with no nodes it has three points and none in use; with no spline there is no
// string, and all ten nodes stay in the pool.
INSTANTIATE_TEST_SUITE_P(Sizes, PoolExhaustionTest,
                         ::testing::Values(ExhaustionCase{"PlentyOfBoth", 60, 2, true, 3, 3},
                                           ExhaustionCase{"ThreeNodes", 3, 1, true, 3, 3},
                                           ExhaustionCase{"OneNode", 1, 1, true, 3, 1},
                                           ExhaustionCase{"NoNodes", 0, 1, true, 3, 0},
                                           ExhaustionCase{"NoSpareSpline", 10, 0, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StringEmitterTest, WithoutASpareSplineTheEmitterWaitsForOne) {
    MakeScene(10, 0);
    StartEmitting();
    Steps(5);
    EXPECT_EQ(emitter->stringEffect.get(), nullptr);
    EXPECT_TRUE(emitter->canEmit) << "still asked to emit";
    SplineComputer* s = nullptr;
    Build([&] {
        GameObject* spare = GameObject::Create("LooseString");
        s = spare->AddComponent<SplineComputer>();
        // The emitter looks for a tube generator on the string it takes, so the spare carries one
        // as well as a spline. It is inactive, as a spline returned to the pool is.
        spare->AddComponent<TubeGenerator>();
        spare->SetActive(false);
    });
    pool->splines.push_back(s);
    Steps(1);
    EXPECT_EQ(emitter->stringEffect.get(), s);
    // Three points are what a string has after its first step, so the five steps spent waiting
    // must not have advanced it.
    EXPECT_EQ(s->pointCount(), 3);
}

TEST_F(StringEmitterTest, AReturnedPathIsFreedFromTheNodesOfItsOldString) {
    // With a single spline, the second string can only reuse the path of the first, which is the
    // case under test.
    MakeScene(60, 1);
    StartEmitting();
    Steps(30);  // a string of four points; its later nodes stay bound for 10 s
    SplineComputer* s = emitter->stringEffect.get();
    // A copy of the list, since the nodes leave inUseNodes while the string is being returned.
    std::vector<PathNode*> old;
    for (const Ref<PathNode>& n : pool->inUseNodes) old.push_back(n.get());
    StopEmitting();
    Steps(2);
    StepSeconds(1.1f);
    ASSERT_TRUE(Listed(pool->splines, s));
    for (PathNode* n : old) {
        EXPECT_FALSE(std::any_of(n->connections().begin(), n->connections().end(),
                                 [s](const PathNode::Connection& c) { return c.spline.get() == s; }));
        // Makes a leftover binding visible: a node still tied to the path would pull one of the
        // new string's points to (50, 50, 50), far from the expected (0, 0, 20).
        n->transform().SetPosition(Vector3(50, 50, 50));  // the old nodes keep falling
    }
    MoveEmitter(Vector3(0, 0, 20));
    StartEmitting();
    Steps(3);
    ASSERT_EQ(emitter->stringEffect.get(), s) << "the same path, reused";
    for (int i = 0; i < s->pointCount(); ++i) EXPECT_TRUE(Near(s->GetPointPosition(i), Vector3(0, 0, 20))) << i;
}

// A removed string's nodes draw nothing: they go back with it instead of falling for the rest of
// their 10 s, and a node the emitter kept from that string is not taken from its next user.
TEST_F(StringEmitterTest, ARemovedStringsNodesGoBackWithItAndStayWithTheirNextUser) {
    MakeScene(60, 2);
    StartEmitting();
    Steps(30);
    std::vector<PathNode*> old;
    for (const Ref<PathNode>& n : pool->inUseNodes) old.push_back(n.get());
    // The emitter's reference to this node is not renewed until its next string. By then the pool
    // has the node back and may have handed it to someone else.
    PathNode* kept = emitter->lastNode.get();
    ASSERT_NE(kept, nullptr);
    StopEmitting();
    Steps(2);
    // About 1.7 s after the start, well short of the 10 s lifetimes, so an empty in-use list shows
    // that the nodes came back with their string. That includes the newest one, which a string
    // that is only cut keeps.
    StepSeconds(1.1f);
    EXPECT_TRUE(pool->inUseNodes.empty());
    EXPECT_EQ(pool->pendingReturnCount(), 0);
    for (PathNode* n : old) {
        EXPECT_TRUE(Listed(pool->nodes, n));
        EXPECT_FALSE(n->gameObject().activeSelf());
    }
    EXPECT_TRUE(PoolConsistent(*pool));

    // Someone else takes the kept node; the emitter's next string must leave it with them.
    std::vector<PathNode*> taken;
    PathNode* other = nullptr;
    // Empties the pool up to the kept node, then gives the others back, so that the kept node has
    // a new user and the next string still finds free nodes.
    while ((other = pool->CreateNode()) != kept) {
        ASSERT_NE(other, nullptr);
        taken.push_back(other);
    }
    for (PathNode* n : taken) pool->RemoveNode(n);
    StartEmitting();
    Steps(3);
    EXPECT_TRUE(Listed(pool->inUseNodes, kept));
    EXPECT_TRUE(kept->gameObject().activeSelf());
    EXPECT_NE(emitter->lastNode.get(), kept);
    EXPECT_TRUE(PoolConsistent(*pool));
}

TEST_F(StringEmitterTest, ANewPoolTakesThePlaceOfTheOld) {
    MakeScene(1, 1);
    // A Ref tests false once its object is destroyed, so the old pool can be checked without
    // touching a dangling pointer.
    Ref<NodePool> first = pool;
    NodePool* second = nullptr;
    Build([&] { second = MakePool(2, 0); });
    Frames(1);
    EXPECT_EQ(NodePool::agent, second);
    EXPECT_FALSE(first) << "the old pool component is destroyed";
}

// ---- Swing rope ------------------------------------------------------------------------------------

TEST_F(StringEmitterTest, TheSwingRopeEasesOntoItsHangPointAndStaysPutWhenReleased) {
    MakeScene(10, 2);
    GameObject* hang = GameObject::Create("Hang");
    hang->transform().SetPosition(Vector3(0, 10, 0));
    rig.part->CreateSwingRope(&hang->transform());
    Steps(1);
    SplineComputer* rope = emitter->stringEffect.get();
    ASSERT_NE(rope, nullptr);
    EXPECT_TRUE(emitter->hasRope);
    EXPECT_EQ(rope->pointCount(), 2);
    EXPECT_TRUE(pool->inUseNodes.empty()) << "a rope hangs on no nodes";
    // The free end starts at the emitter, at height 0, so one step brings it to 10 × 0.14 = 1.4.
    EXPECT_NEAR(rope->GetPointPosition(1).y, 10.0f * 0.14f, 1e-3f) << "7 × 0.02 of the way in one step";
    // If each step covers 14% of the distance left, 0.86 to the power of 61 leaves about 0.001 of
    // the 10 units, well inside the tolerance of 0.01.
    Steps(60);
    EXPECT_NEAR(rope->GetPointPosition(1).y, 10.0f, 1e-2f);
    MoveEmitter(Vector3(0, 1, 4));
    Steps(1);
    EXPECT_TRUE(Near(rope->GetPointPosition(0), Vector3(0, 1, 4))) << "the hand end follows the emitter";

    rig.part->ReleaseSwingRope();
    // Moved between the release and the next step: a rope end still tied to the emitter would jump
    // to z = 8, while a released one stays at z = 4.
    MoveEmitter(Vector3(0, 1, 8));
    Steps(1);
    EXPECT_EQ(emitter->stringEffect.get(), nullptr) << "emission is off: the rope is cut";
    EXPECT_TRUE(Near(rope->GetPointPosition(0), Vector3(0, 1, 4))) << "its hand end stays where it was";
    StepSeconds(1.1f);
    EXPECT_TRUE(Listed(pool->splines, rope));
}

TEST_F(StringEmitterTest, ALaterSwingGetsARopeOfItsOwn) {
    MakeScene(10, 2);
    GameObject* hang = GameObject::Create("Hang");
    emitter->CreateSwingRope(&hang->transform());
    Steps(2);
    emitter->ReleaseSwingRope();
    // The first rope has been cut but is not yet back in the pool, so the second swing needs the
    // other spline. Two points show that it starts afresh and does not add to the old rope.
    Steps(2);
    emitter->CreateSwingRope(&hang->transform());
    Steps(1);
    ASSERT_NE(emitter->stringEffect.get(), nullptr);
    EXPECT_EQ(emitter->stringEffect->pointCount(), 2);
}

TEST_F(StringEmitterTest, ThrowingARopeWhileEmittingGivesTheLooseStringBackToThePool) {
    MakeScene(40, 2);
    StartEmitting();
    Steps(10);
    SplineComputer* loose = emitter->stringEffect.get();
    GameObject* hang = GameObject::Create("Hang");
    emitter->CreateSwingRope(&hang->transform());
    // The loose string is dropped inside the call itself, before any step runs. The rope then
    // takes the other spline on the next step, and the loose one follows the usual one-second
    // return.
    EXPECT_EQ(emitter->stringEffect.get(), nullptr);
    EXPECT_TRUE(emitter->isSwingRope);
    Steps(1);
    EXPECT_NE(emitter->stringEffect.get(), loose);
    StepSeconds(1.1f);
    EXPECT_TRUE(Listed(pool->splines, loose));
}

// ---- Repeated-mesh loose strings -------------------------------------------------------------------

TEST_F(StringEmitterTest, ARepeatedMeshStringGrowsACopyPerPointAndIsDestroyedWhenReturned) {
    MakeScene(40, 1, /*maxPoints=*/4);
    int made = 0;
    emitter->isMeshSpline = true;
    emitter->emissionRate = 0.1f;
    // Counts its calls, to show that one string builds one instance. Local space and an automatic
    // copy count are the opposite of what the test expects later, so it can tell that the emitter
    // itself switches to world space and sets the count.
    emitter->stringTemplate = [&made](Transform* parent) {
        ++made;
        GameObject* go = GameObject::Create("MeshString", parent);
        go->AddComponent<SplineComputer>()->space = SplineComputer::Space::Local;
        auto* mesh = go->AddComponent<SplineMesh>();
        mesh->AddChannel(nullptr).count = 1;
        mesh->channels[0].autoCount = true;
        return go;
    };
    StartEmitting();
    Steps(1);
    SplineComputer* s = emitter->stringEffect.get();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(s->space, SplineComputer::Space::World);
    ASSERT_TRUE(emitter->meshGen);
    EXPECT_FALSE(emitter->meshGen->channels[0].autoCount);
    EXPECT_EQ(emitter->meshGen->channels[0].count, 2) << "one copy more for the third point";
    // Sixteen steps are 0.32 s, so at 0.1 s per point three more are due after the first three.
    // That would be six, but the limit of 4 holds the string at five. The copies stay one fewer
    // than the points: 2 for three, 4 for five.
    Steps(15);  // 0.3 s: the string is held at five points
    EXPECT_EQ(s->pointCount(), 5);
    EXPECT_EQ(emitter->meshGen->channels[0].count, 4) << "copies follow the points";
    GameObject* instance = &s->gameObject();
    Ref<GameObject> alive = instance;
    StopEmitting();
    Steps(2);
    StepSeconds(1.1f);
    EXPECT_FALSE(alive) << "not the pool's: destroyed";
    // The pool's own spline was never taken, and the destroyed instance must not have been added
    // to the list either.
    EXPECT_EQ(pool->splines.size(), 1u);
}

}  // namespace
