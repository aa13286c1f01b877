/*
 * Drives rigid bodies through whole frames and checks where they end up, how fast they move and
 * whether they sleep. The tests build a small scene with the fixture's helpers, let Frames or
 * Seconds run the physics, then read the result from the Transform, the Rigidbody or a raycast.
 * Much of it concerns the two-way link between body and transform: a step writes a body's pose to
 * its transform, while a position set by code must move the body. Expected numbers come from free
 * fall under gravity and from collider half sizes, so changing a size or start height means
 * reworking the limits.
 */
#include "PhysicsFixture.h"

namespace {
// Pushes its body sideways every physics step.
class SidePush : public Behaviour {
public:
    Vector3 force{30, 0, 30};

protected:
    void FixedUpdate() override { GetComponent<Rigidbody>()->AddForce(force); }
};
}  // namespace

// One set of constraint bits and the axes it must hold. In the cases below 2 holds x, 8 holds z
// and 10 holds both.
struct FreezeCase {
    int constraints;
    bool xHeld, zHeld;
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing case instead of
// the struct's raw bytes.
void PrintTo(const FreezeCase& c, std::ostream* os) { *os << "constraints " << c.constraints; }

class FreezeTest : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, FrozenAxesHoldTheirWorldCoordinateWhilePushed) {
    const FreezeCase& c = GetParam();
    Ground();
    // A kinematic wall sweeps in from the side too, so contact pushes are covered as well as forces.
    GameObject* wall = Spawn("Wall", Vector3(-2, 3, 0));
    Body(wall, true);
    Box(wall, Vector3(1, 6, 1));
    GameObject* bone = Spawn("Bone", Vector3(0.3f, 4, 0.2f));
    Rigidbody* rb = Body(bone, false);
    rb->constraints = c.constraints;
    Box(bone, Vector3(0.4f, 1, 0.4f));
    bone->AddComponent<SidePush>();
    // Starting speed along both axes: a frozen axis has to cancel existing velocity as well as the
    // forces that follow.
    rb->SetVelocity(Vector3(2, 0, 2));
    for (int f = 0; f < 60; ++f) {
        // The wall's right face goes from x = -1.5 to 1.45 at f = 59. A bone held at x = 0.3 has
        // its left face at 0.1, so the wall reaches it at about f = 32 and presses on it from then
        // on.
        wall->GetComponent<Rigidbody>()->MovePosition(Vector3(-2 + 0.05f * static_cast<float>(f), 3, 0));
        Frames(1);
    }
    const Vector3 p = bone->transform().position();
    EXPECT_LT(p.y, 3.0f) << "still falls";
    if (c.xHeld) {
        // Compared to within a few float roundings, so even a slight drift that is corrected later
        // would fail.
        EXPECT_FLOAT_EQ(p.x, 0.3f);
    } else {
        EXPECT_GT(p.x, 0.8f);
    }
    if (c.zHeld) {
        EXPECT_FLOAT_EQ(p.z, 0.2f);
    } else {
        EXPECT_GT(p.z, 0.7f);
    }
}

INSTANTIATE_TEST_SUITE_P(Constraints, FreezeTest,
                         ::testing::Values(FreezeCase{10, true, true}, FreezeCase{2, true, false},
                                           FreezeCase{8 | RigidbodyConstraints::FreezeRotation, false, true},
                                           FreezeCase{0, false, false}));

TEST_F(PhysicsTest, ARestingBodyFallsAsleepBecauseItsOwnWriteBackIsNoCodeMove) {
    Ground();
    GameObject* ball = Spawn("Ball", Vector3(0, 0.6f, 0));
    Rigidbody* rb = Body(ball, false);
    Ball(ball, 0.5f);
    // Long enough to drop the last 0.1 units and then lie still for longer than the world's two
    // seconds.
    Seconds(4.0f);
    EXPECT_TRUE(rb->IsSleeping());
    ball->transform().SetPosition(Vector3(0, 3, 0));
    Frames(2);
    EXPECT_FALSE(rb->IsSleeping()) << "a code move wakes it";
    EXPECT_LT(ball->transform().position().y, 3.0f);
}

TEST_F(PhysicsTest, ABodyWithAShortSettleTimeSleepsSoonAfterItLandsAndWakesWhenHit) {
    Ground();
    GameObject* quick = Spawn("Quick", Vector3(0, 1.0f, 0));
    Rigidbody* q = Body(quick, false);
    q->settleTime = 0.25f;
    Box(quick, Vector3(0.5f, 0.5f, 0.5f));
    GameObject* usual = Spawn("Usual", Vector3(3, 1.0f, 0));
    Rigidbody* u = Body(usual, false);
    Box(usual, Vector3(0.5f, 0.5f, 0.5f));
    // The box falls 0.75 units before it touches the ground, which takes about 0.39 s, so at 0.3 s
    // it is still in the air. At 1.3 s it has rested for about 0.9 s: more than its own 0.25 s,
    // less than the usual two seconds.
    Seconds(0.3f);
    EXPECT_FALSE(q->IsSleeping()) << "still falling and landing";
    Seconds(1.0f);
    EXPECT_TRUE(q->IsSleeping());
    EXPECT_FALSE(u->IsSleeping()) << "the world's two seconds hold for every other body";
    EXPECT_NEAR(quick->transform().position().y, 0.25f, 0.05f) << "asleep where it came to rest";
    // A body falling onto it wakes it.
    GameObject* drop = Spawn("Drop", Vector3(0, 3.0f, 0));
    Body(drop, false);
    Box(drop, Vector3(0.5f, 0.5f, 0.5f));
    // Drop falls from 3 to 0.75, about 0.68 s, so it lands within this second.
    Seconds(1.0f);
    EXPECT_EQ(ContactLog::Count("Quick hit Drop"), 1);
    EXPECT_NEAR(drop->transform().position().y, 0.75f, 0.1f) << "landed on it, not through it";
}

TEST_F(PhysicsTest, NestedBodiesAreWrittenBackParentsFirst) {
    // A falling body under a falling body: written in the wrong order, the child would be carried down
    // by its parent's write on top of its own fall.
    GameObject* hips = Spawn("Hips", Vector3(0, 100, 0));
    Body(hips, false);
    // Spawn takes world positions, also under a parent, so all three start at height 100 and must
    // fall by the same amount.
    GameObject* arm = Spawn("Arm", Vector3(3, 100, 0), &hips->transform());
    GameObject* hand = Spawn("Hand", Vector3(6, 100, 0), &arm->transform());
    Body(hand, false);  // registered before Arm's body: registration order is not hierarchy order
    Body(arm, false);
    Seconds(1.0f);
    const float fall = 100.0f - hips->transform().position().y;
    EXPECT_NEAR(fall, 4.9f, 0.3f);
    EXPECT_NEAR(100.0f - arm->transform().position().y, fall, 1e-3f);
    EXPECT_NEAR(100.0f - hand->transform().position().y, fall, 1e-3f);
}

TEST_F(PhysicsTest, CodeMovingADynamicBodyTeleportsItAndKeepsItsVelocity) {
    GameObject* ball = Spawn("Ball", Vector3(0, 50, 0));
    Rigidbody* rb = Body(ball, false);
    Ball(ball, 0.5f);
    Seconds(1.0f);
    const float vy = rb->velocity().y;
    ASSERT_LT(vy, -9.0f);
    ball->transform().SetPosition(Vector3(5, 100, 0));
    Frames(3);  // two or three physics steps
    EXPECT_LT(rb->velocity().y, vy) << "still falling, faster";
    EXPECT_NEAR(ball->transform().position().x, 5.0f, 1e-4f);
    // One step moves the ball by about vy * 0.02. With vy near -9.8 the limits are about 99.63 and
    // 99.31, which admits two or three steps from the new height and rules out a fall continued
    // from the old one.
    EXPECT_LT(ball->transform().position().y, 100.0f + 1.9f * vy * 0.02f);
    EXPECT_GT(ball->transform().position().y, 100.0f + 3.5f * vy * 0.02f);
}

TEST_F(PhysicsTest, GravityIsTheWorldsAndBodiesCanOptOut) {
    Physics::SetGravity(Vector3(0, -26.9f, 0));
    GameObject* a = Spawn("A", Vector3(0, 100, 0));
    Body(a, false);
    GameObject* b = Spawn("B", Vector3(5, 100, 0));
    // The third argument turns gravity off for this body.
    Body(b, false, false);
    Seconds(1.0f);
    // The tolerance covers one step more or less: 26.9 * 0.02 is about 0.54.
    EXPECT_NEAR(a->GetComponent<Rigidbody>()->velocity().y, -26.9f, 0.6f);
    EXPECT_FLOAT_EQ(b->transform().position().y, 100.0f);
    EXPECT_NEAR(Physics::gravity().y, -26.9f, 1e-6f);
}

TEST_F(PhysicsTest, KinematicBodiesStayPutUntilReleased) {
    GameObject* go = Spawn("Bike", Vector3(0, 5, 0));
    Rigidbody* rb = Body(go, true);
    Box(go);
    // Must have no effect now, nor be kept for later: once released, the body has to drop by about
    // 1.2 units in half a second, to below 4.
    rb->AddForce(Vector3(0, 100, 0), ForceMode::Impulse);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(go->transform().position().y, 5.0f);
    rb->isKinematic = false;
    Seconds(0.5f);
    EXPECT_LT(go->transform().position().y, 4.0f);
}

TEST_F(PhysicsTest, MovePositionOfAKinematicBodyReachesTheTransformAfterTheStep) {
    GameObject* go = Spawn("Pad", Vector3::zero());
    Rigidbody* rb = Body(go, true);
    Box(go);
    rb->MovePosition(Vector3(1, 2, 3));
    EXPECT_EQ(go->transform().position(), Vector3::zero()) << "not before the step";
    Frames(2);
    EXPECT_EQ(go->transform().position(), Vector3(1, 2, 3));
    // The ray goes down at the new x and z, so it hits only if the collider moved along with the
    // transform.
    EXPECT_TRUE(Physics::Raycast(Vector3(1, 10, 3), Vector3::down(), 20.0f, Physics::kAllLayers));
}

TEST_F(PhysicsTest, ABodyAddedToSceneryCarriesItAndLeavesItWhereItFellWhenRemoved) {
    Ground();
    GameObject* bone = Spawn("Bone", Vector3(0, 5, 0));
    Box(bone);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(bone->transform().position().y, 5.0f) << "scenery does not fall";
    Rigidbody* rb = bone->AddComponent<Rigidbody>();
    // Holds x and z, so the bone comes down straight and the later ray at x = 0, z = 0 still meets
    // it.
    rb->constraints = 10;
    Seconds(2.0f);
    EXPECT_NEAR(bone->transform().position().y, 0.5f, 0.05f);
    Object::Destroy(rb);
    Frames(1);
    bone->transform().SetPosition(Vector3(0, 3, 0));
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(bone->transform().position().y, 3.0f) << "scenery again";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3::down(), 20.0f, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider, bone->GetComponent<BoxCollider>());
    // The top of a unit box centred at 3. A collider left behind at the resting height would be
    // hit at about 1.
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsTest, ARaycastHitOnAChildColliderNamesItsBodyAndTheBodysTransform) {
    GameObject* runner = Spawn("Runner", Vector3(0, 0, 0));
    Rigidbody* rb = Body(runner, true);
    GameObject* leg = Spawn("Leg", Vector3(0, -1, 0), &runner->transform());
    BoxCollider* legBox = Box(leg);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, -1, -5), Vector3::forward(), 10.0f, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider, legBox);
    EXPECT_EQ(hit.rigidbody, rb);
    // The hit's transform is that of the body, not of the leg whose collider was struck;
    // hit.collider still tells which part it was.
    EXPECT_EQ(hit.transform, &runner->transform());
    EXPECT_EQ(legBox->attachedRigidbody(), rb);
}
