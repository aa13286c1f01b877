/*
 * Checks which contact events a pair of colliders causes, who hears them, when and in what order.
 * Spawned objects note what they hear in the shared ContactLog as "listener verb other": enter and
 * exit for triggers, hit and unhit for collisions. Many tests compare the whole list, so an extra,
 * missing or reordered event fails them. Tests with several phases clear the entries in between,
 * so that the later checks see new events only. Events come while Frames or Seconds runs the
 * physics, but switching a collider off delivers its exits inside the call.
 */
#include "PhysicsFixture.h"
#include <functional>

namespace {
using Texts = std::vector<std::string>;
}

// For one pair the volume hears first, then the owner of the body it belongs to, then the other
// side. The capsule also passes through Blade, but a kinematic solid and scenery cause no events,
// so all six entries come from the volume.
TEST_F(PhysicsTest, TriggerContactsReachTheVolumeItsBodyOwnerAndTheOtherSideInSerialOrder) {
    GameObject* runner = Spawn("Runner", Vector3(0, 0, -4));
    Body(runner, true);
    runner->AddComponent<CapsuleCollider>();  // overlaps its own volume, which must not sense it
    GameObject* volume = Spawn("Volume", Vector3(0, 0, -4), &runner->transform());
    Box(volume, Vector3::one(), true);
    Box(Spawn("Blade", Vector3(0, 0, 1)));

    for (int i = 0; i < 120; ++i) {
        // Ends at z = 4.33. Volume and Blade are one unit deep and Blade is at z = 1, so they
        // overlap while the runner is between z = 0 and z = 2.
        runner->transform().SetPosition(Vector3(0, 0, -4 + 0.07f * static_cast<float>(i)));
        Frames(1);
    }
    EXPECT_EQ(ContactLog::Texts(), (Texts{"Volume enter Blade", "Runner enter Blade", "Blade enter Volume",
                                          "Volume exit Blade", "Runner exit Blade", "Blade exit Volume"}));
}

TEST_F(PhysicsTest, PairsStartingInOneStepAreDeliveredInCreationOrder) {
    // Created in an order that the simulation's own pair order has no reason to follow.
    const char* names[] = {"Gem", "Yarn", "Hat", "Key", "Brick", "Rope"};
    const float xs[] = {0.3f, -0.2f, 0.1f, -0.4f, 0.0f, 0.2f};
    // The boxes lie close enough together that a runner placed at z = 10 overlaps all six at once.
    // Their start is therefore one step's work, and only the delivery order can differ.
    for (int i = 0; i < 6; ++i) Box(Spawn(names[i], Vector3(xs[i], 0, 10.0f + 0.01f * static_cast<float>(i))), Vector3::one(), true);
    GameObject* runner = Spawn("Runner", Vector3::zero());
    Body(runner, true);
    Box(runner);
    Frames(1);
    // One jump instead of a gradual approach, which would touch the zones in separate steps.
    runner->transform().SetPosition(Vector3(0, 0, 10));
    Frames(2);
    Texts expected;
    // The runner's collider was created last, so in each pair the zone is the older side and hears
    // first.
    for (const char* n : names) {
        expected.push_back(std::string(n) + " enter Runner");
        expected.push_back(std::string("Runner enter ") + n);
    }
    EXPECT_EQ(ContactLog::Texts(), expected);

    // Leaving them all for another zone in one step: every exit comes before the enter.
    Box(Spawn("Wall Zone", Vector3(0, 0, 20)), Vector3::one(), true);
    // The counts and indices below start from here.
    ContactLog::entries.clear();
    runner->transform().SetPosition(Vector3(0, 0, 20));
    Frames(2);
    // Six ended pairs and one new pair, each heard by two sides: entries 0 to 11 are exits, 12 and
    // 13 enters.
    ASSERT_EQ(ContactLog::entries.size(), 14u);
    EXPECT_EQ(ContactLog::entries[0].text, "Gem exit Runner");
    EXPECT_EQ(ContactLog::entries[11].text, "Runner exit Rope");
    EXPECT_EQ(ContactLog::entries[12].text, "Runner enter Wall Zone") << "the runner's collider is the older one";
}

namespace {
// Switches off whatever enters it, as the jump finish does.
class DisableEntering : public Behaviour {
protected:
    // Changes the pair while its enter is still being delivered, before the other side has had its
    // turn.
    void OnTriggerEnter(Collider* other) override { other->SetEnabled(false); }
};
}  // namespace

// The finish hears the enter first and switches the mover's collider off. The mover is then not
// told of the enter, and so must not be told of an exit either; the finish did hear one and gets
// its exit.
TEST_F(PhysicsTest, AColliderSwitchedOffByAnEnterCallbackEndsItsPairOnlyForThoseWhoHeardIt) {
    GameObject* finish = Spawn("Jump Finish", Vector3::zero());
    Box(finish, Vector3::one(), true);
    finish->AddComponent<DisableEntering>();
    GameObject* mover = Spawn("Mover", Vector3(0, 0, 5));
    Body(mover, true);
    BoxCollider* box = Box(mover);
    Frames(1);
    mover->transform().SetPosition(Vector3::zero());
    Frames(3);
    EXPECT_FALSE(box->enabled());
    EXPECT_EQ(ContactLog::Texts(), (Texts{"Jump Finish enter Mover", "Jump Finish exit Mover"}));
}

// A trigger event needs a body on one side; a collision needs a dynamic body.
struct PairCase {
    // One pairing of collider kinds and the number of events expected. The counts add up both
    // listeners, so a pair that reports normally gives 2, not 1.
    const char* name;
    int kindA, kindB;  // 0 static solid, 1 static trigger, 2 kinematic solid, 3 trigger on a kinematic body, 4 dynamic solid
    int triggerEnters, collisionEnters;
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class PairRuleTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairRuleTest, OverlappingPairsReportOnlyWhatTheirBodiesAllow) {
    const PairCase& p = GetParam();
    auto make = [](const char* name, int kind, float x) {
        GameObject* go = Spawn(name, Vector3(x, 0, 0));
        // Kinds 2 and 3 become kinematic bodies and kind 4 a dynamic one, all without gravity so
        // that nothing falls out of the overlap. Kind 3, for example, gets a kinematic body and a
        // trigger box.
        if (kind >= 2) Body(go, kind != 4, false);
        Box(go, Vector3::one(), kind == 1 || kind == 3);
    };
    make("A", p.kindA, 0.0f);
    // Unit boxes half a unit apart overlap by half from the first step on.
    make("B", p.kindB, 0.5f);
    Frames(3);
    int triggers = 0, collisions = 0;
    for (const auto& e : ContactLog::entries) {
        triggers += e.text.find(" enter ") != std::string::npos ? 1 : 0;
        // The leading space matters: "A unhit B" contains "hit " but not " hit ", so a pair that
        // is pushed apart again is not counted twice.
        collisions += e.text.find(" hit ") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(triggers, p.triggerEnters) << p.name;
    EXPECT_EQ(collisions, p.collisionEnters) << p.name;
}

// The table covers both halves of the rule. Two static triggers report nothing, but putting one on
// a kinematic body gives 2 enters; two kinematic solids report nothing, but making one dynamic
// gives 2 hits.
INSTANTIATE_TEST_SUITE_P(Pairs, PairRuleTest,
                         ::testing::Values(PairCase{"trigger, scenery", 1, 0, 0, 0},
                                           PairCase{"trigger, trigger", 1, 1, 0, 0},
                                           PairCase{"trigger, kinematic", 1, 2, 2, 0},
                                           PairCase{"trigger, dynamic", 1, 4, 2, 0},
                                           PairCase{"kinematic trigger, trigger", 3, 1, 2, 0},
                                           PairCase{"kinematic, scenery", 2, 0, 0, 0},
                                           PairCase{"kinematic, kinematic", 2, 2, 0, 0},
                                           PairCase{"kinematic, dynamic", 2, 4, 0, 2},
                                           PairCase{"dynamic, scenery", 4, 0, 0, 2}));

// Each way of moving through a trigger: the enter comes within a couple of steps of the first
// overlap and the exit within a couple of steps of its end, once each.
struct CrossingCase {
    const char* name;
    // Must also create the trigger and name it "Zone", and name the mover "Mover", since the test
    // looks for those texts.
    std::function<GameObject*()> build;  // returns the mover; the trigger "Zone" spans −0.5..0.5 on every axis
    // Runs before each frame; empty where a tween or gravity moves the mover.
    std::function<void(GameObject*, int frame)> drive;
    int axis;
    float direction;  // +1 or −1 along axis
    float halfSize;   // of the mover along axis
    // Upper limit of the distance covered in one step. It sets how late an event may come, so a
    // faster mover needs a larger value.
    float maxStepTravel;
};

void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }

class CrossingTest : public PhysicsTest, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(CrossingTest, EnterAndExitFollowTheOverlap) {
    const CrossingCase& c = GetParam();
    GameObject* mover = c.build();
    // Makes the log store the mover's position with each entry, so the events can be compared with
    // the place where they were heard.
    ContactLog::watch = &mover->transform();
    for (int f = 0; f < 180; ++f) {
        c.drive(mover, f);
        Frames(1);
    }
    // Asserted before the positions are checked: without these events the loop below would compare
    // nothing and pass.
    ASSERT_EQ(ContactLog::Count("Zone enter Mover"), 1) << c.name;
    ASSERT_EQ(ContactLog::Count("Zone exit Mover"), 1) << c.name;
    EXPECT_EQ(ContactLog::Count("Mover enter Zone"), 1) << c.name;
    EXPECT_EQ(ContactLog::Count("Mover exit Zone"), 1) << c.name;
    for (const auto& e : ContactLog::entries) {
        // Multiplying by the direction makes the motion run upwards for all movers, so one pair of
        // limits serves them all. The falling ball at y = 0.75 gives -0.75 + 0.25 = -0.5, its
        // first touch; at y = -0.75 the trailing face gives 0.75 - 0.25 = 0.5, its last.
        const float lead = e.watched[c.axis] * c.direction + c.halfSize;    // leading face, along the motion
        const float trail = e.watched[c.axis] * c.direction - c.halfSize;   // trailing face
        // Two and a half steps of delay. At 0.04 per step that is 0.1, so the enter has to come
        // while the leading face is between -0.5 and -0.4.
        const float slack = 2.5f * c.maxStepTravel;
        if (e.text == "Zone enter Mover") {
            EXPECT_GT(lead, -0.5f) << c.name << ": entered before touching";
            EXPECT_LT(lead, -0.5f + slack) << c.name << ": entered late";
        } else if (e.text == "Zone exit Mover") {
            EXPECT_GT(trail, 0.5f) << c.name << ": left while still inside";
            EXPECT_LT(trail, 0.5f + slack) << c.name << ": left late";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Movers, CrossingTest,
    ::testing::Values(
        CrossingCase{"kinematic body moved by code each frame",
                     [] {
                         Box(Spawn("Zone", Vector3::zero()), Vector3::one(), true);
                         GameObject* m = Spawn("Mover", Vector3(-3, 0, 0));
                         Body(m, true);
                         Box(m, Vector3(0.5f, 0.5f, 0.5f));
                         return m;
                     },
                     [](GameObject* m, int f) { m->transform().SetPosition(Vector3(-3 + 0.04f * static_cast<float>(f), 0, 0)); },
                     0, 1.0f, 0.25f, 0.04f},
        CrossingCase{"scenery collider moved by a tween through a trigger on a body",
                     [] {
                         GameObject* zone = Spawn("Zone", Vector3::zero());
                         // The body is on the zone here, because the mover is a bare collider and
                         // the pair needs one body to report anything.
                         Body(zone, true);
                         Box(zone, Vector3::one(), true);
                         GameObject* m = Spawn("Mover", Vector3(0, 0, -3));
                         Box(m, Vector3(0.5f, 0.5f, 0.5f));
                         // Covers 6 units in 2.5 s, which is 0.048 per step at 50 steps a second.
                         // The callback keeps a pointer to the transform, so the mover has to live
                         // as long as the tween runs.
                         Tweens::Value(Vector3(0, 0, -3), Vector3(0, 0, 3), 2.5f, [t = &m->transform()](Vector3 v) { t->SetLocalPosition(v); });
                         return m;
                     },
                     [](GameObject*, int) {}, 2, 1.0f, 0.25f, 6.0f / 2.5f / 50.0f},
        CrossingCase{"dynamic body falling through",
                     [] {
                         Box(Spawn("Zone", Vector3::zero()), Vector3::one(), true);
                         GameObject* m = Spawn("Mover", Vector3(0, 2, 0));
                         // Falls 2.75 units from y = 2 until it has left the zone at y = -0.75. It
                         // then moves at about 7.3 units per second, or 0.147 per step, just under
                         // the 0.15 given for this case.
                         Body(m, false);
                         Ball(m, 0.25f);
                         return m;
                     },
                     [](GameObject*, int) {}, 1, -1.0f, 0.25f, 0.15f}));

TEST_F(PhysicsTest, DisablingAColliderInsideATriggerEndsTheContactAtOnceAndEnablingStartsItAgain) {
    Box(Spawn("Zone", Vector3::zero()), Vector3(2, 2, 2), true);
    GameObject* mover = Spawn("Mover", Vector3::zero());
    // Dynamic but without gravity, so it stays inside the zone and the contact can end only
    // through the switch.
    Body(mover, false, false);
    BoxCollider* box = Box(mover, Vector3(0.5f, 0.5f, 0.5f));
    Frames(3);
    ASSERT_EQ(ContactLog::Texts(), (Texts{"Zone enter Mover", "Mover enter Zone"}));

    ContactLog::entries.clear();
    box->SetEnabled(false);
    EXPECT_EQ(ContactLog::Texts(), (Texts{"Zone exit Mover", "Mover exit Zone"})) << "delivered during the call";
    // The steps that follow must not report the same end again.
    Frames(5);
    EXPECT_EQ(ContactLog::entries.size(), 2u);

    box->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(ContactLog::Count("Zone enter Mover"), 1);
}

// One way for a side of a running contact to go away, and the way to bring it back.
struct LeaveCase {
    const char* name;
    std::function<void(GameObject* zone, GameObject* mover)> leave;
    std::function<void(GameObject* zone, GameObject* mover)> back;  // null: gone for good
    // Compared as a whole, order included.
    Texts heard;                                                    // the exits that follow
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeaveTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

// The collider sits on a child of the body, so three objects hear the contact: Zone, Part, and
// Mover as the owner of the body.
TEST_P(LeaveTest, ALeavingSideEndsItsContactsOnce) {
    const LeaveCase& c = GetParam();
    GameObject* zone = Spawn("Zone", Vector3::zero());
    Box(zone, Vector3(2, 2, 2), true);
    GameObject* mover = Spawn("Mover", Vector3::zero());
    Body(mover, true);
    GameObject* part = Spawn("Part", Vector3::zero(), &mover->transform());
    Box(part, Vector3(0.5f, 0.5f, 0.5f));
    Frames(2);
    ASSERT_EQ(ContactLog::Texts(), (Texts{"Zone enter Part", "Part enter Zone", "Mover enter Zone"}));

    ContactLog::entries.clear();
    c.leave(zone, mover);
    // The exits may come during the call or in a step; the remaining frames would show a second
    // delivery.
    Frames(5);
    EXPECT_EQ(ContactLog::Texts(), c.heard) << c.name;
    // An empty std::function tests as false, which skips the return for a mover that was
    // destroyed.
    if (c.back) {
        ContactLog::entries.clear();
        c.back(zone, mover);
        Frames(2);
        EXPECT_EQ(ContactLog::Count("Zone enter Part"), 1) << c.name;
    }
}

// An object that has been switched off or destroyed hears no exit itself. With the mover gone only
// Zone is told, and with the zone gone Part and Mover are. Destroying just the body leaves all
// three objects active, so all three hear the end.
INSTANTIATE_TEST_SUITE_P(
    Leaving, LeaveTest,
    ::testing::Values(
        LeaveCase{"mover deactivated", [](GameObject*, GameObject* m) { m->SetActive(false); },
                  [](GameObject*, GameObject* m) { m->SetActive(true); }, Texts{"Zone exit Part"}},
        LeaveCase{"zone deactivated", [](GameObject* z, GameObject*) { z->SetActive(false); },
                  [](GameObject* z, GameObject*) { z->SetActive(true); }, Texts{"Part exit Zone", "Mover exit Zone"}},
        LeaveCase{"mover destroyed", [](GameObject*, GameObject* m) { Object::Destroy(m); }, nullptr,
                  Texts{"Zone exit Part"}},
        LeaveCase{"mover's body destroyed: the part stays as scenery, which no trigger senses",
                  [](GameObject*, GameObject* m) { Object::Destroy(m->GetComponent<Rigidbody>()); },
                  [](GameObject*, GameObject* m) { Body(m, true); },
                  Texts{"Zone exit Part", "Part exit Zone", "Mover exit Zone"}}));

TEST_F(PhysicsTest, ACollisionReportsTheOtherSideItsBodyContactsAndImpactOnce) {
    GameObject* ground = Ground();
    GameObject* ball = Spawn("Ball", Vector3(0, 1.5f, 0));
    Rigidbody* rb = Body(ball, false);
    SphereCollider* ballCollider = Ball(ball, 0.5f);
    // Landing takes about 0.45 s, so the ball lies on the ground for most of this time. Exactly
    // two entries show that a lasting contact is not reported again.
    Seconds(1.5f);
    ASSERT_EQ(ContactLog::Texts(), (Texts{"Ground hit Ball", "Ball hit Ground"}));
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f) << "rests on the ground";

    // The log keeps collisions in the order of the entries just checked: index 0 is what the
    // ground heard, index 1 what the ball heard. The same holds for firstContacts.
    const Collision& heardByGround = ContactLog::collisions[0];
    const Collision& heardByBall = ContactLog::collisions[1];
    EXPECT_EQ(heardByBall.collider, ground->GetComponent<BoxCollider>());
    EXPECT_EQ(heardByBall.gameObject, ground);
    EXPECT_EQ(heardByBall.rigidbody, nullptr);
    EXPECT_EQ(heardByGround.collider, ballCollider);
    EXPECT_EQ(heardByGround.rigidbody, rb);
    // The normal points towards the listener, so the two sides get opposite signs.
    EXPECT_GT(ContactLog::firstContacts[1].normal.y, 0.95f) << "from the ground towards the ball";
    EXPECT_LT(ContactLog::firstContacts[0].normal.y, -0.95f);
    EXPECT_NEAR(ContactLog::firstContacts[1].point.y, 0.0f, 0.1f);
    // Dropped from 1 unit above its resting place: about 4.4 units per second at impact.
    EXPECT_NEAR(heardByBall.relativeVelocity.y, 4.4f, 0.5f);
    EXPECT_NEAR(heardByGround.relativeVelocity.y, -4.4f, 0.5f);

    ContactLog::entries.clear();
    ball->transform().SetPosition(Vector3(0, 5, 0));
    // Lifting the ball off by code must end the contact for both sides, as a bounce would.
    Frames(2);
    EXPECT_EQ(ContactLog::Texts(), (Texts{"Ground unhit Ball", "Ball unhit Ground"}));
}

TEST_F(PhysicsTest, ChildCollidersOfABodyCarryItAndReportToItsOwner) {
    Ground();
    GameObject* body = Spawn("Body", Vector3(0, 3, 0));
    Body(body, false);
    GameObject* foot = Spawn("Foot", Vector3(0, 2, 0), &body->transform());
    Box(foot);
    // The body is held up by its child's box alone; with rotation frozen it cannot tip over and
    // change the heights.
    body->GetComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
    Seconds(2.0f);
    EXPECT_NEAR(body->transform().position().y, 1.5f, 0.05f) << "rests on its foot, whose centre is 1 below";
    EXPECT_NEAR(foot->transform().position().y, 0.5f, 0.05f);
    // The ground hears one hit, naming the collider that touched it. The body's owner hears its
    // own, after the collider's object.
    EXPECT_EQ(ContactLog::Texts(), (Texts{"Ground hit Foot", "Foot hit Ground", "Body hit Ground"}));
}

// If the whole body used one layer, the frame would either hold the bike up at about 2.5 or let
// the wheel sink in as well.
TEST_F(PhysicsTest, EachChildColliderOfABodyCollidesByItsOwnLayer) {
    Ground()->layer = 8;
    GameObject* bike = Spawn("Bike", Vector3(0, 3, 0));
    Body(bike, false)->constraints = RigidbodyConstraints::FreezeRotation;
    GameObject* wheel = Spawn("Wheel", Vector3(1, 2, 0), &bike->transform());
    wheel->layer = 13;
    Box(wheel);
    // Its centre is 2 below the bike's. With the bike at 1.5 the box reaches from -1 to 0, wholly
    // inside the ground.
    GameObject* frame = Spawn("Frame", Vector3(-1, 1, 0), &bike->transform());  // hangs lower than the wheel
    frame->layer = 15;
    Box(frame);
    // Applies to the frame's layer and the ground's; the wheel on layer 13 still collides.
    Physics::IgnoreLayerCollision(15, 8);
    Seconds(2.0f);
    EXPECT_NEAR(bike->transform().position().y, 1.5f, 0.05f) << "stands on the wheel, the frame sunk in the ground";
    EXPECT_EQ(ContactLog::Count("Ground hit Wheel"), 1);
    EXPECT_EQ(ContactLog::Count("Ground hit Frame"), 0);
}

TEST_F(PhysicsTest, IgnoredLayerPairsNeitherCollideNorTrigger) {
    Ground()->layer = 8;
    Box(Spawn("Zone", Vector3(0, 1, 0)), Vector3(1, 1, 1), true)->gameObject().layer = 12;
    GameObject* ball = Spawn("Ball", Vector3(0, 3, 0));
    ball->layer = 13;
    Body(ball, false);
    Ball(ball, 0.25f);
    Physics::IgnoreLayerCollision(13, 8);
    Physics::IgnoreLayerCollision(12, 13);
    // Asked in the opposite order to the call above: the setting belongs to the pair, not to a
    // direction.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 13));
    // A free fall of about 11 units, through the zone and the ground.
    Seconds(1.5f);
    EXPECT_LT(ball->transform().position().y, -1.0f) << "fell through the ground";
    EXPECT_TRUE(ContactLog::entries.empty());

    Physics::IgnoreLayerCollision(13, 8, false);
    ball->transform().SetPosition(Vector3(0, 2, 0));
    // Moving a body by code keeps its velocity, and after 1.5 s of falling that is almost 15 units
    // per second. Without this the ball would strike the ground at that speed instead of dropping
    // from rest.
    ball->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero());
    Seconds(1.5f);
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.05f) << "lands once the layers collide again";
}
