// The hazards that move, block or are pushed: push walls counting down, brick clusters bursting once,
// barrels rolling, the vehicle traffic, trigger events and the small props, each stepped by hand.
#include "content/LayerTable.h"
#include "flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/spline/BezierPath.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineHarness.h"
#include "support/RecordingPresentation.h"
#include "track/BarrelScript.h"
#include "track/BrickCluster.h"
#include "track/BusCarControl.h"
#include "track/BusCarFleet.h"
#include "track/Cannon.h"
#include "track/Grass.h"
#include "track/NumberLabel.h"
#include "track/PushWall.h"
#include "track/RotateByY.h"
#include "track/RoundSpiral.h"
#include "track/TriggerEvent.h"
#include <cmath>

namespace {

// Gives each test a physics world, named layers, a saved-data store in memory, a recorder for
// haptics and a game manager that keeps the score. Hazards are built by hand on top of this, and
// the tests then move bodies or call operations and step frames.
class MovingHazardTest : public EngineTest {
protected:
    // PlayerPrefs is given this object's address, so the store has to outlive its use there;
    // TearDown unhooks it.
    MemoryStore store;
    GameManager* game = nullptr;
    // Held by pointer so that a test can drop it and start a new count of impacts partway through.
    std::unique_ptr<RecordingPresentation> presentation;

    void SetUp() override {
        EngineTest::SetUp();
        PhysicsWorld::Get().Reset();
        // Trigger contacts come from physics steps, so the world has to be attached to the loop
        // before frames run.
        MainLoop::Get().SetPhysics(&PhysicsWorld::Get());
        // The layer names must be loaded before Player looks one up by name.
        LayerTable::LoadFromFolder(SKEIN_SOURCE_DIR "/assets/config");
        PlayerPrefs::Use(&store);
        presentation = std::make_unique<RecordingPresentation>();
        // Built last, when the store and the recorder it may turn to are already in place.
        Build([&] { game = GameObject::Create("GameManager")->AddComponent<GameManager>(); });
    }
    void TearDown() override {
        // The base class goes first, while the physics world, the layer names and the store are
        // still there for whatever it takes down.
        EngineTest::TearDown();
        PhysicsWorld::Get().Reset();
        LayerMask::ResetNames();
        // The store is a member and dies with the fixture, so the global pointer must not be left
        // aimed at it.
        PlayerPrefs::Use(nullptr);
        presentation.reset();
    }

    // A push wall facing +z at the origin with a three-slot number label.
    PushWall* MakeWall(int amount) {
        PushWall* wall = nullptr;
        Build([&] {
            GameObject* go = GameObject::Create("PushWall");
            GameObject* label = GameObject::Create("Number", &go->transform());
            auto* number = label->AddComponent<NumberLabel>();
            // Empty meshes are enough, since the tests read the number the label reports and not
            // its shape.
            for (auto& glyph : number->glyphs) glyph = std::make_shared<Mesh>();
            for (int i = 0; i < 3; ++i) number->digits.push_back(GameObject::Create("Digit", &label->transform())->AddComponent<MeshFilter>());
            wall = go->AddComponent<PushWall>();
            // The amount and the label are set inside the build, before the wall sees its first
            // frame.
            wall->startAmount = amount;
            wall->myText = number;
        });
        return wall;
    }

    // A kinematic body tagged "Player" with one sphere at local height `y`, standing at `at`.
    static GameObject* Player(const Vector3& at, float y, const char* tag = "Player") {
        // Call it inside Build, as the tests do. The tag sits on the root with the body, while the
        // sphere sits on a child, so a hazard has to get from the touching part to its owner to
        // read the tag.
        GameObject* p = GameObject::Create("Player");
        p->tag = tag;
        p->layer = LayerMask::NameToLayer("Player");
        p->transform().SetPosition(at);
        auto* body = p->AddComponent<Rigidbody>();
        // A kinematic body is not pushed by forces or gravity, so it stays where the test puts it.
        body->isKinematic = true;
        GameObject* part = GameObject::Create("Part", &p->transform());
        part->transform().SetLocalPosition({0.0f, y, 0.0f});
        part->AddComponent<SphereCollider>()->radius = 0.3f;
        return p;
    }
};

// A wall's number counts down by 100 / (n / 15) a second of pushing: n² / 1500 s to clear it, a point
// for each whole number passed, sliding up to 2.2 units forward. A wall of 0 shows 99 and never moves.
TEST_F(MovingHazardTest, PushWallCountsDownToZeroAndIsGone) {
    // A starting number and the seconds of pushing that should use it up.
    struct Case {
        int amount;
        float clearSeconds;  // -1: never cleared
    };
    // For 30 the count falls by 100 / (30 / 15) = 50 a second and is done in 0.6 s. For 100 it
    // falls by 15 a second and takes about 6.67 s.
    for (const Case& k : {Case{0, -1.0f}, Case{30, 0.6f}, Case{100, 100.0f * 100.0f / 1500.0f}}) {
        ResetEngine();
        // Dropped before the new one is made. A plain assignment would construct the new recorder
        // first and destroy the old one after it, so the old one's uninstalling would come last.
        presentation.reset();  // the old one uninstalls itself when it goes
        presentation = std::make_unique<RecordingPresentation>();
        Build([&] { game = GameObject::Create("GameManager")->AddComponent<GameManager>(); });
        PushWall* wall = MakeWall(k.amount);
        // The wall destroys itself during the loop. The plain pointer is used only up to the first
        // frame; after that the Ref tells whether the wall is still there.
        Ref<PushWall> ref(wall);
        Frames(1);
        EXPECT_EQ(wall->myText->shown(), k.amount == 0 ? 99 : k.amount);
        EXPECT_EQ(wall->gameObject().layer, k.amount == 0 ? 0 : PushWall::kPushLayer);
        // Taken after the first frame, so the checks count the points from pushing alone.
        const int scoreBefore = game->Score();
        float pushed = 0.0f;
        float furthest = 0.0f;
        // The limit of 8 s lies above the longest expected time, 6.67 s, and also ends the run for
        // the wall of 0, which never goes.
        while (ref && pushed < 8.0f) {
            Frames(1);
            // The wall can disappear while the frame runs, so it is looked up again before being
            // pushed.
            if (!ref) break;
            ref->DecressAmount();
            pushed += kFrame;
            // Tracked on the way because the position cannot be read once the wall is gone.
            if (ref) furthest = std::max(furthest, ref->transform().position().z);
        }
        Frames(1);
        if (k.clearSeconds < 0.0f) {
            EXPECT_TRUE(ref) << "a wall of 0 is not pushed away";
            EXPECT_EQ(game->Score(), scoreBefore);
            // The checks below concern a wall that was cleared.
            continue;
        }
        EXPECT_FALSE(ref) << "amount " << k.amount;
        // Pushing comes in whole frames, and the destruction shows a frame later, hence the two
        // frames of slack.
        EXPECT_NEAR(pushed, k.clearSeconds, 2.0f * kFrame) << "amount " << k.amount;
        EXPECT_NEAR(game->Score() - scoreBefore, k.amount, 1) << "a point for every whole number passed";
        EXPECT_NEAR(furthest, PushWall::kSlide, 0.1f);
        // One impact for the whole wall, however many numbers it counted through.
        EXPECT_EQ(presentation->Impacts(HapticType::Medium), 1);
    }
}

// Only a low part of the runner's body bursts the bricks, and only once.
TEST_F(MovingHazardTest, BrickClusterBurstsOnceForALowPartOfTheRunner) {
    // The tag of the runner, the height of its one body part and whether the bricks should burst.
    struct Case {
        const char* tag;
        float partHeight;
        bool bursts;
    };
    // The second case changes only the height and the third only the tag, so each condition is
    // checked apart from the other.
    for (const Case& k : {Case{"Player", 0.3f, true}, Case{"Player", 0.8f, false}, Case{"Untagged", 0.3f, false}}) {
        ResetEngine();
        PhysicsWorld::Get().Reset();
        // The physics world is attached again after the engine reset, since the trigger contacts
        // in this run depend on it.
        MainLoop::Get().SetPhysics(&PhysicsWorld::Get());
        presentation.reset();
        presentation = std::make_unique<RecordingPresentation>();
        BrickCluster* cluster = nullptr;
        GameObject* player = nullptr;
        Build([&] {
            GameObject* go = GameObject::Create("BrickCluster");
            go->AddComponent<BoxCollider>()->isTrigger = true;
            // The box reaches from −1 to 1 in height. A part at 0.8 with radius 0.3 spans 0.5 to
            // 1.1 and still touches it, so in that case the height rule alone has to prevent the
            // burst.
            go->GetComponent<BoxCollider>()->size = {7.0f, 2.0f, 1.0f};
            cluster = go->AddComponent<BrickCluster>();
            for (int i = 0; i < 3; ++i) {
                GameObject* b = GameObject::Create("Brick", &go->transform());
                b->transform().SetLocalPosition({-2.0f + 2.0f * static_cast<float>(i), 0.5f, 0.0f});
                // Turned to face the runner, who comes from −z; a push backwards along their
                // forward axis therefore sends them towards +z.
                b->transform().SetLocalRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
                auto* body = b->AddComponent<Rigidbody>();
                // The bricks stand still as kinematic bodies until the burst lets them go, which
                // is checked through this same flag.
                body->isKinematic = true;
                body->useGravity = false;
                b->AddComponent<BoxCollider>()->size = {1.0f, 0.5f, 0.5f};
                cluster->bodies.emplace_back(body);
            }
            player = Player({0.0f, 0.0f, -4.0f}, k.partHeight, k.tag);
        });
        // The sphere is clear of the box at −2 and −4 and inside it at 0. The second entry must
        // not give a second impact.
        for (float z : {-2.0f, 0.0f, -4.0f, 0.0f}) {  // in, out and in again
            player->transform().SetPosition({0.0f, 0.0f, z});
            Frames(3);
        }
        EXPECT_EQ(cluster->burst(), k.bursts) << k.tag << " at " << k.partHeight;
        EXPECT_EQ(presentation->Impacts(HapticType::Medium), k.bursts ? 1 : 0) << "it bursts once";
        // After the burst the trigger is switched off, which also keeps later entries from being
        // reported.
        EXPECT_EQ(cluster->GetComponent<BoxCollider>()->enabled(), !k.bursts);
        for (const Ref<Rigidbody>& brick : cluster->bodies) {
            EXPECT_EQ(brick->isKinematic, !k.bursts);
            // Backwards along their forward axis (they face the runner): away along +z.
            if (k.bursts) {
                EXPECT_GT(brick->velocity().z, 0.5f);
            }
        }
    }
}

// Both barrels wait at their start percents with the trigger at 1 − triggerPosition, and roll to their
// stops in their own times, turning as they go.
TEST_F(MovingHazardTest, BarrelsRollToTheirStopsInTheirTimes) {
    BarrelScript* script = nullptr;
    SplineComputer* path = nullptr;
    Build([&] {
        GameObject* level = GameObject::Create("Level");
        path = level->AddComponent<SplineComputer>();
        path->type = SplineComputer::Type::Linear;
        // The path runs from z = 100 down to 0, so a fraction p of it lies at z = 100 (1 − p).
        path->SetPoints({SplinePoint(Vector3(0, 0, 100)), SplinePoint(Vector3(0, 0, 0))});
        GameObject* go = GameObject::Create("Barrels");
        script = go->AddComponent<BarrelScript>();
        for (const char* name : {"A", "B"}) {
            GameObject* holder = GameObject::Create(name, &go->transform());
            auto* f = holder->AddComponent<SplineFollower>();
            // The followers do not advance by themselves, so any change in percent comes from the
            // script.
            f->follow = false;
            GameObject* roll = GameObject::Create("Roll", &holder->transform());
            (name[0] == 'A' ? script->barrelA : script->barrelB) = f;
            (name[0] == 'A' ? script->rollA : script->rollB) = roll;
        }
        script->trigger = GameObject::Create("Trigger", &go->transform());
    });
    // Barrel A goes from 0.3 to 0.6 in 1 s and barrel B from 0.2 to 0.5 in 2 s. The trigger
    // setting of 0.25 is counted from the far end.
    script->UpdateBarrelsSettings(0.3f, 0.2f, 1.0f, 2.0f, 0.6f, 0.5f, 0.25f, path);
    EXPECT_NEAR(script->barrelA->percent(), 0.3, 1e-6);
    EXPECT_NEAR(script->barrelB->percent(), 0.2, 1e-6);
    // 1 − 0.25 = 0.75 of the path, which is z = 25 here.
    EXPECT_NEAR(script->trigger->transform().position().z, path->Evaluate(0.75).position.z, 1e-3f);
    Frames(2);
    EXPECT_NEAR(script->barrelA->percent(), 0.3, 1e-6) << "nothing rolls before the trigger";
    script->StartRolling();
    // A is halfway, 0.3 + 0.15 = 0.45. B has done a quarter of its trip, 0.2 + 0.075 = 0.275.
    Seconds(0.5f);
    EXPECT_NEAR(script->barrelA->percent(), 0.45, 0.02);
    EXPECT_NEAR(script->barrelB->percent(), 0.275, 0.02);
    EXPECT_NE(script->rollA->transform().localRotation(), Quaternion()) << "a rolling barrel turns";
    // 2.1 s in total, past both times: the barrels must rest at their stops and not roll on.
    Seconds(1.6f);
    EXPECT_NEAR(script->barrelA->percent(), 0.6, 1e-4);
    EXPECT_NEAR(script->barrelB->percent(), 0.5, 1e-4);
}

// A road of length 100 gets ⌈2.25⌉ = 3 cars at 0, 4/9 and 8/9 of it, each up to 16/45 further on, named
// by the program's car count, and a car laps it in 100 / 9 s at full speed.
TEST_F(MovingHazardTest, TrafficSpacesItsCarsAlongTheRoad) {
    BusCarFleet* fleet = nullptr;
    // The counter is shared by the whole program and other tests may have raised it, so the names
    // are checked relative to this value.
    const int before = BusCarControl::carCounter;
    Build([&] {
        fleet = GameObject::Create("Traffic")->AddComponent<BusCarFleet>();
        fleet->vehicles.emplace_back([](Transform& parent) { return GameObject::Create("Car", &parent); });
        fleet->roadPaths.push_back({Vector3(0, 0, 0), Vector3(100, 0, 0)});
    });
    Frames(1);
    ASSERT_EQ(fleet->cars().size(), 3u);
    // The spacing is 1 / 2.25 = 4 / 9 of the road.
    const float starts[3] = {0.0f, 4.0f / 9.0f, 8.0f / 9.0f};
    for (size_t i = 0; i < 3; ++i) {
        const BusCarControl& car = *fleet->cars()[i];
        EXPECT_GE(car.ptIter + 1e-4f, starts[i]);
        // The upper bound has some slack because the cars have already driven for one frame.
        EXPECT_LT(car.ptIter, starts[i] + 16.0f / 45.0f + 0.02f);
        // Top speed is a fraction of the road per second, so its inverse is the time of one lap,
        // about 11.1 s.
        EXPECT_NEAR(1.0f / car.carTopSpeed, 100.0f / 9.0f, 1e-3f);
        EXPECT_EQ(car.charId, before + static_cast<int>(i));
        EXPECT_EQ(car.gameObject().name, "vehicle" + std::to_string(before + static_cast<int>(i)));
    }
}

// A car whose look-ahead meets another car stops at once; once the way is clear it takes 5 s to get
// back to full speed.
TEST_F(MovingHazardTest, ACarStopsForAnotherCarAndRecoversOverFiveSeconds) {
    BusCarControl* car = nullptr;
    GameObject* blocker = nullptr;
    Build([&] {
        GameObject* go = GameObject::Create("Car");
        // Faces +x, along the road, so that the look ahead points at the blocker.
        go->transform().SetRotation(Quaternion::LookRotation(Vector3::right(), Vector3::up()));
        car = go->AddComponent<BusCarControl>();
        car->init(0.0f, std::make_shared<BezierPath>(std::vector<Vector3>{Vector3(0, 1, 0), Vector3(200, 1, 0)}), nullptr);
        // The name begins like those the traffic gives its cars, so the obstacle can pass for one
        // of them.
        blocker = GameObject::Create("vehicle parked");
        blocker->transform().SetPosition({6.0f, 1.0f, 0.0f});
        // The near face is at x = 5.5, and the box spans the car's height and line of travel.
        blocker->AddComponent<BoxCollider>()->size = {1.0f, 2.0f, 2.0f};
    });
    // The car looks ahead once in kLookEvery frames; one frame more makes sure that a look has
    // taken place.
    Frames(BusCarControl::kLookEvery + 1);
    EXPECT_EQ(car->state, BusCarControl::BusCarState::stopping);
    // Stopping takes effect at once, with no braking phase to wait for.
    EXPECT_EQ(car->carSpeed, 0.0f);
    const float stoppedAt = car->ptIter;
    Frames(30);
    // Exact equality is meant: at speed 0 nothing may be added to the position.
    EXPECT_EQ(car->ptIter, stoppedAt) << "a stopping car does not move";
    Object::Destroy(blocker);
    Frames(BusCarControl::kLookEvery + 1);
    EXPECT_EQ(car->state, BusCarControl::BusCarState::running);
    Seconds(2.5f);
    // Half of the 5 s recovery gives half speed. The tolerance covers the frames already gone
    // since the look that cleared the way.
    EXPECT_NEAR(car->carSpeed, 0.5f, 0.05f);
    Seconds(2.7f);
    // 5.2 s have passed by now, so the speed must have been held at exactly 1.
    EXPECT_EQ(car->carSpeed, 1.0f);
}

// A trigger event fires for the runner's own object (tagged "Player") and for nothing else.
TEST_F(MovingHazardTest, TriggerEventFiresForThePlayerOnly) {
    int fired = 0;
    GameObject* other = nullptr;
    GameObject* player = nullptr;
    Build([&] {
        GameObject* zone = GameObject::Create("Zone");
        auto* box = zone->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {4.0f, 4.0f, 1.0f};
        // Counts calls through a reference to the local, which outlives the frames run here.
        zone->AddComponent<TriggerEvent>()->myEvent.AddListener([&fired] { ++fired; });
        other = Player({0.0f, 0.0f, -5.0f}, 0.0f, "Untagged");
        // Built by hand and not with Player, because here the tagged object itself carries the
        // collider.
        player = GameObject::Create("Runner");
        player->tag = "Player";
        player->transform().SetPosition({0.0f, 0.0f, -5.0f});
        player->AddComponent<Rigidbody>()->isKinematic = true;
        player->AddComponent<SphereCollider>()->radius = 0.3f;
    });
    // The untagged body goes in first and stays there, so the count must be 0 with it and 1 once
    // the runner enters.
    other->transform().SetPosition({0.0f, 1.0f, 0.0f});
    Frames(3);
    EXPECT_EQ(fired, 0);
    player->transform().SetPosition({0.0f, 1.0f, 0.0f});
    Frames(3);
    // Three frames inside the zone give one call, so the event follows the entry and not the stay.
    EXPECT_EQ(fired, 1);
}

// The props: a rotator turns about its own z by speed × time, a spiral turns its pivot about y by
// 359 × rotationSpeed × time, grass lowers its centre of mass, a cannon's operations drive its animator.
TEST_F(MovingHazardTest, PropsDoWhatTheirOperationsSay) {
    RotateByY* rotator = nullptr;
    RoundSpiral* spiral = nullptr;
    Rigidbody* tuft = nullptr;
    Cannon* cannon = nullptr;
    Build([&] {
        rotator = GameObject::Create("Rotator")->AddComponent<RotateByY>();
        spiral = GameObject::Create("Spiral")->AddComponent<RoundSpiral>();
        spiral->pivot = GameObject::Create("Pivot", &spiral->transform());
        GameObject* grass = GameObject::Create("Grass");
        tuft = grass->AddComponent<Rigidbody>();
        tuft->useGravity = false;
        grass->AddComponent<Grass>();
        GameObject* c = GameObject::Create("Cannon");
        cannon = c->AddComponent<Cannon>();
        cannon->myAnimator = c->AddComponent<Animator>();
        cannon->shootParticles = GameObject::Create("Particles", &c->transform());
        // Switched off to begin with, as is the camera, so that the operations below have
        // something to change.
        cannon->shootParticles->SetActive(false);
        cannon->cannonCamera = GameObject::Create("Camera", &c->transform());
        cannon->cannonCamera->SetActive(false);
    });
    Frames(30, 1.0f / 60.0f);  // 0.5 s
    const Vector3 r = rotator->transform().localRotation() * Vector3::right();
    // The speed is left at the component's own value: −60 degrees a second gives −30 after 0.5 s.
    EXPECT_NEAR(std::atan2(r.y, r.x) * Mathf::Rad2Deg, -60.0f * 0.5f, 1.0f);
    const Vector3 f = spiral->pivot->transform().localRotation() * Vector3::forward();
    // A yaw of a takes forward to (sin a, 0, cos a), hence x before z. The expected angle is 359 ×
    // 0.25 × 0.5, about 44.9 degrees.
    EXPECT_NEAR(std::atan2(f.x, f.z) * Mathf::Rad2Deg, 359.0f * 0.25f * 0.5f, 1.0f);
    EXPECT_EQ(tuft->centerOfMass(), Vector3(0.0f, Grass::kCentreHeight, 0.0f));

    cannon->Open();
    EXPECT_TRUE(cannon->myAnimator->GetBool(Cannon::kIsOpen));
    cannon->Shoot();
    EXPECT_TRUE(cannon->shootParticles->activeSelf());
    cannon->SetCamera(true);
    EXPECT_TRUE(cannon->cannonCamera->activeSelf());
    // Closing has to clear the flag that Open set, which is why it comes last.
    cannon->Close();
    EXPECT_FALSE(cannon->myAnimator->GetBool(Cannon::kIsOpen));
}

}  // namespace
