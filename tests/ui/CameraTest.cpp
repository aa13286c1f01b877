// The follow camera: how fast and how far its rig eases after the runner, the final roll's rise, a
// disabled rig, the action cameras and the game presentation's camera calls, and the camera's config file.
#include "character/StringCharacter.h"
#include "content/CameraTemplate.h"
#include "content/CameraTuning.h"
#include "content/LayerTable.h"
#include "content/StartupConfig.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/spline/SplineFollower.h"
#include "support/EngineHarness.h"
#include "ui/CameraMan.h"
#include "ui/CameraMovement.h"
#include "ui/GamePresentation.h"
#include <algorithm>
#include <string>

namespace {

constexpr float kStep = 0.02f;  // one physics step per frame
// On foot the rig aims for the runner's sideways offset divided by this, so a runner at x 2 gives
// a camera target of about 1.236.
constexpr float kPhi = 1.618034f;

// Calls the rig's follow step each physics step, as the game's dispatcher does.
class FollowDriver final : public Behaviour {
public:
    // Not owned, and used without a null check, so it must be set before the first physics step
    // runs.
    CameraMovement* movement = nullptr;

protected:
    void FixedUpdate() override { movement->_FixedUpdate(); }
};

// The game's camera rig (built as the game scene builds it) under a follower standing on a road of
// layer "Ground" whose top is y 0, beside a bare runner that only the test moves.
class CameraTest : public EngineTest {
protected:
    SplineFollower* follower = nullptr;
    StringCharacter* runner = nullptr;
    CameraMovement* rig = nullptr;
    CameraTuning tuning;

    // The order matters. The shared physics world is emptied and handed to the main loop before
    // any collider is made, and the layer names are loaded before the road looks up "Ground".
    void SetUp() override {
        EngineTest::SetUp();
        PhysicsWorld::Get().Reset();
        MainLoop::Get().SetPhysics(&PhysicsWorld::Get());
        LayerTable::LoadFromFolder(SKEIN_SOURCE_DIR "/assets/config");
        Build([&] {
            GameObject* road = GameObject::Create("Road");
            road->layer = LayerMask::NameToLayer("Ground");
            // The box is 1 high and centred at -0.5, so its top lies at -0.5 + 0.5 = 0, the height
            // a runner on foot stands at.
            road->transform().SetPosition({0, -0.5f, 0});
            road->AddComponent<BoxCollider>()->size = {20, 1, 40};

            follower = GameObject::Create("PlayerFollower")->AddComponent<SplineFollower>();
            // The follower must stay put: the runner and the rig are measured in local positions,
            // and only the test may change where the runner is.
            follower->follow = false;
            GameObject::Create("Spawn", &follower->transform());
            runner = GameObject::Create("Player", &follower->transform())->AddComponent<StringCharacter>();
            rig = BuildCameraRig(*follower, *runner, GameObject::Create("Directional Light"), tuning);
            GameObject::Create("Dispatcher")->AddComponent<FollowDriver>()->movement = rig;
        });
        // This frame runs before every test body. The final roll test counts on the rig standing
        // at x 0 and at rigHeight when it is over.
        Frames(1, kStep);
    }
    // The physics world and the layer names are global, so they are cleared here or they would
    // carry over into the next test.
    void TearDown() override {
        EngineTest::TearDown();
        PhysicsWorld::Get().Reset();
        LayerMask::ResetNames();
    }

    Transform& Rig() const { return rig->transform(); }
    // Uses the enum value as the index into the camera man's list and does not check the agent, so
    // it may only be called while a camera man exists.
    GameObject& Action(ActionCameraType type) const {
        return *CameraMan::agent->cameras[static_cast<size_t>(type)];
    }
};

// One physics step from a known rig position: each eased component moves by k = rate × dt of what is left.
TEST_F(CameraTest, FollowStepEasesAtTheRunnersRate) {
    struct Case {
        const char* name;
        bool onBike, airborne, paused;
        float rate;
        bool centred;  // x eases to the path's centre instead of 1/φ of the runner's offset
    };
    // Being airborne or paused takes the rate to 60 whatever the runner rides, while the
    // motorcycle alone decides that x is centred. The last row checks that the two choices are
    // independent: rate 60, yet still centred.
    const Case cases[] = {
        {"on foot", false, false, false, 5.0f, false},
        {"airborne", false, true, false, 60.0f, false},
        {"paused", false, false, true, 60.0f, false},
        {"on the motorcycle", true, false, false, 13.0f, true},
        {"airborne on the motorcycle", true, true, false, 60.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runner->isOnBike = c.onBike;
        runner->pauseRunning = c.paused;
        // Height alone makes the runner airborne here: at y 10 it is far above the road, and no
        // flag is set for it.
        runner->transform().SetLocalPosition({2.0f, c.airborne ? 10.0f : 0.0f, 0.0f});
        // The rig's height goal comes from this target and not from the runner: 1 + rigHeight in
        // each case, even with the runner at y 10. As the rig starts at rigHeight, it always has 1
        // unit left to climb.
        rig->target->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        // Putting the rig back for each case keeps one row's movement out of the next. The z of
        // 0.5 is there to show that the step leaves z alone.
        const Vector3 from{1.0f, tuning.rigHeight, 0.5f};
        Rig().SetLocalPosition(from);

        Frames(1, kStep);

        // On foot k is 5 × 0.02 = 0.1, so x goes from 1 to 1 + 0.236 × 0.1 = 1.0236. On the
        // motorcycle k is 0.26 and x goes from 1 to 0.74. Without the cap, a rate of 60 would give
        // 1.2 and overshoot the target.
        const float k = std::min(1.0f, c.rate * kStep);  // airborne: 60 × 0.02 s snaps the whole way
        const float toX = c.centred ? 0.0f : 2.0f / kPhi;
        const Vector3 p = Rig().localPosition();
        EXPECT_NEAR(p.x, from.x + (toX - from.x) * k, 1e-4f);
        EXPECT_NEAR(p.y, from.y + (1.0f + tuning.rigHeight - from.y) * k, 1e-4f);
        EXPECT_EQ(p.z, from.z);
    }
}

TEST_F(CameraTest, OnFootTheCameraSettlesAtOneOverPhiOfTheRunnersOffset) {
    runner->transform().SetLocalPosition({-2.5f, 0.0f, 0.0f});
    // Three seconds are 150 steps, each leaving 0.9 of the distance. What remains is 0.9^150,
    // about a ten-millionth of the start, so the tolerance below is ample.
    Seconds(3.0f, kStep);
    EXPECT_NEAR(Rig().localPosition().x, -2.5f / kPhi, 1e-3f);
    EXPECT_NEAR(Rig().localPosition().y, tuning.rigHeight, 1e-4f);
}

TEST_F(CameraTest, FinalRollRisesToItsHeightAndAFinishedRunHoldsStill) {
    runner->transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    // Finished but still playing is the final roll. Finished and no longer playing, as set further
    // down, is the state in which the rig must hold still.
    runner->isFinish = true;
    runner->isPlaying = true;
    Frames(1, kStep);
    // The final roll eases at rate 10, so k is 0.2: x covers a fifth of the way to 1.236, about
    // 0.247, and y a fifth of the way up to 5.389698.
    const float k = 10.0f * kStep;
    EXPECT_NEAR(Rig().localPosition().x, 2.0f / kPhi * k, 1e-4f);
    EXPECT_NEAR(Rig().localPosition().y, tuning.rigHeight + (5.389698f - tuning.rigHeight) * k, 1e-4f);

    runner->isPlaying = false;
    const Vector3 held = Rig().localPosition();
    Frames(10, kStep);
    // Compared exactly, since a held rig is not written to at all; even a tiny easing step would
    // show.
    EXPECT_EQ(Rig().localPosition(), held);
}

TEST_F(CameraTest, DisabledFollowLeavesTheCameraExactlyWhereItIs) {
    runner->transform().SetLocalPosition({2.0f, 10.0f, 0.0f});
    rig->target->transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    // FollowDriver calls the step directly and never looks at this flag, so the test passes only
    // if the step itself respects it. With the runner at y 10 an enabled rig would ease at rate 60
    // and jump to its target in one step.
    rig->SetEnabled(false);
    const Vector3 rigAt = Rig().localPosition();
    // The child camera's world position is checked as well, so that neither the rig nor the camera
    // beneath it may move.
    const Vector3 cameraAt = rig->childCamera->transform().position();
    Frames(30, kStep);
    EXPECT_EQ(Rig().localPosition(), rigAt);
    EXPECT_EQ(rig->childCamera->transform().position(), cameraAt);
}

TEST_F(CameraTest, SetUpTakesTheOffsetAndCullsByLayer) {
    EXPECT_EQ(rig->localOffset, Vector3(0.0f, tuning.rigHeight, 0.0f));
    const Camera& main = *rig->camera;
    // Layer 23 alone is drawn out to 5000 units; the other 31 layers are culled at 120. A failure
    // prints the layer's number.
    for (int layer = 0; layer < 32; ++layer) {
        EXPECT_EQ(main.layerCullDistances[static_cast<size_t>(layer)], layer == 23 ? 5000.0f : 120.0f) << layer;
    }
    EXPECT_EQ(main.depthTextureMode, DepthTextureMode::Depth);
    EXPECT_EQ(Camera::main(), &main);
}

TEST_F(CameraTest, ActionCamerasSwitchOneAtATime) {
    ASSERT_NE(CameraMan::agent, nullptr);
    for (int i = 0; i < kActionCameraCount; ++i) EXPECT_FALSE(Action(static_cast<ActionCameraType>(i)).activeSelf()) << i;

    CameraMan::agent->SetCamera(ActionCameraType::Moto, true);
    // SetCamera changes just the camera it is given. Moto stays on when MotoWheelie comes on and
    // again when it goes off, so a caller must switch off each camera it switched on.
    CameraMan::agent->SetCamera(ActionCameraType::MotoWheelie, true);
    EXPECT_TRUE(Action(ActionCameraType::Moto).activeSelf());
    EXPECT_TRUE(Action(ActionCameraType::MotoWheelie).activeSelf());
    EXPECT_FALSE(Action(ActionCameraType::SwingCamera).activeSelf());
    CameraMan::agent->SetCamera(ActionCameraType::MotoWheelie, false);
    EXPECT_TRUE(Action(ActionCameraType::Moto).activeSelf());
    EXPECT_FALSE(Action(ActionCameraType::MotoWheelie).activeSelf());

    // An active action camera draws over the main one.
    EXPECT_GT(Action(ActionCameraType::Moto).GetComponent<Camera>()->depth, rig->camera->depth);
}

// The runner's camera calls, as the game presentation hands them to the rig and the camera man; once
// those are gone the calls do nothing.
TEST_F(CameraTest, GamePresentationReachesTheCamerasAndTheLight) {
    Presentation& presentation = GamePresentation::Shared();
    presentation.SetWallCamera(true);
    EXPECT_TRUE(rig->wallCamera->activeSelf());
    presentation.SetWallCamera(false);
    EXPECT_FALSE(rig->wallCamera->activeSelf());
    presentation.SetCamera(ActionCameraType::FinishRace, true);
    EXPECT_TRUE(Action(ActionCameraType::FinishRace).activeSelf());

    Transform& light = rig->lightTransform->transform();
    presentation.SetFinalLight();
    // The extra 0.05 s carries the light a couple of steps past the end of its turn, so the final
    // rotation is compared and not one on the way.
    Seconds(CameraMovement::kLightTurnTime + 0.05f, kStep);
    const Quaternion turned = Quaternion::Euler(CameraMovement::FinalLightRotation());
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot above
    // 0.9999 allows a difference of about 1.6 degrees.
    EXPECT_GT(std::abs(Quaternion::Dot(light.localRotation(), turned)), 0.9999f);

    presentation.StopCameraFollow();
    EXPECT_FALSE(rig->enabled());

    Object::Destroy(CameraMan::agent);
    Object::Destroy(rig);
    Frames(1, kStep);
    EXPECT_EQ(CameraMan::agent, nullptr);
    EXPECT_EQ(CameraMovement::agent, nullptr);
    // No expectation follows these calls: getting through them with both agents gone is what is
    // tested.
    presentation.SetCamera(ActionCameraType::RollCamera, true);
    presentation.SetWallCamera(true);
    presentation.SetFinalLight();
    presentation.StopCameraFollow();
}

// The defaults in code and the shipped file hold the same values, so a change to one of the
// compared settings has to be made in both. For the action cameras only the angles are compared.
TEST(CameraTuningTest, ShippedFileIsTheDefaults) {
    const CameraTuning file = CameraTuning::LoadFromFolder(SKEIN_SOURCE_DIR "/assets/config");
    const CameraTuning defaults;
    EXPECT_EQ(file.rigHeight, defaults.rigHeight);
    EXPECT_EQ(file.mainCamera.position, defaults.mainCamera.position);
    EXPECT_EQ(file.farClipPlane, defaults.farClipPlane);
    for (int i = 0; i < kActionCameraCount; ++i) {
        EXPECT_EQ(file.actionCameras[static_cast<size_t>(i)].euler, defaults.actionCameras[static_cast<size_t>(i)].euler) << i;
    }
    EXPECT_EQ(file.endLightRotation, defaults.endLightRotation);
}

TEST(CameraTuningTest, MistakesNameTheFieldAtFault) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message is searched for as part of the error text, so a row may give just a piece of
    // it. The "Bike" row also lacks 'Running', which shows that an unknown name is reported ahead
    // of a missing camera.
    const Case cases[] = {
        {R"({"rigHeight": "high"})", "camera.json: 'rigHeight' must be a number"},
        {R"({"wallCamera": {"position": [0, 1], "euler": [0, 0, 0], "fieldOfView": 60}})",
         "camera.json: wallCamera: 'position' must be 3 numbers"},
        {R"({"actionCameras": {"Bike": {}}})", "camera.json: actionCameras: 'Bike' is not a camera type"},
        {R"({"actionCameras": {}})", "has no 'Running' camera"},
        {R"({"fov": 60})", "camera.json: 'fov' is not a setting here"},
        {"{", "camera.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            CameraTuning::FromJsonText(c.text);
            // Reached only when the bad text was accepted without an exception.
            ADD_FAILURE() << "accepted";
        } catch (const ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
