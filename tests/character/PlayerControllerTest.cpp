/*
 * Feeds simulated arrow keys to a controller on a rolling ball, advances the main loop and reads
 * the spin the body has picked up. The fixture builds a fresh ball for each test; one test checks
 * the spin's direction, the other its size.
 */
#include "support/EngineHarness.h"
#include "character/PlayerController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {
class PlayerControllerTest : public EngineTest {
protected:
    Rigidbody* body = nullptr;
    PlayerController* controller = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        // The physics world is a single shared instance, so it is reset both before and after each
        // test.
        PhysicsWorld::Get().Reset();
        MainLoop::Get().SetPhysics(&PhysicsWorld::Get());
        Build([&] {
            GameObject* ball = GameObject::Create("Ball");
            ball->AddComponent<SphereCollider>()->radius = 0.5f;
            body = ball->AddComponent<Rigidbody>();
            body->useGravity = false;
            // With no angular drag set, the measured spin is not bled off between frames.
            body->angularDrag = 0.0f;
            controller = ball->AddComponent<PlayerController>();
        });
    }
    void TearDown() override {
        EngineTest::TearDown();
        PhysicsWorld::Get().Reset();
    }
    void Hold(KeyCode key, bool down) { Input::FeedKey(key, down); }
};
}  // namespace

TEST_F(PlayerControllerTest, TheArrowKeysTurnTheBodyAboutTheirAxes) {
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        float h, v;  // expected axes
    };
    const Case cases[] = {
        {"nothing", {}, 0, 0},
        {"right", {KeyCode::RightArrow}, 1, 0},
        {"left", {KeyCode::LeftArrow}, -1, 0},
        {"up", {KeyCode::UpArrow}, 0, 1},
        {"down and right", {KeyCode::DownArrow, KeyCode::RightArrow}, 1, -1},
        {"left and right cancel", {KeyCode::LeftArrow, KeyCode::RightArrow}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ball is shared by all cases, so the spin left by the previous one must be cleared.
        body->SetAngularVelocity(Vector3(0, 0, 0));
        for (KeyCode k : c.keys) Hold(k, true);
        Frames(1);
        EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), c.h);
        EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), c.v);
        Frames(20);
        const Vector3 w = body->angularVelocity();
        // Spin within 0.01 of zero counts as none: 0.005 gives 0, -0.5 gives -1.
        auto sign = [](float x) { return x > 0.01f ? 1.0f : x < -0.01f ? -1.0f : 0.0f; };
        // The horizontal axis shows up as spin about x, the vertical one about z, each with the
        // same sign.
        EXPECT_EQ(sign(w.x), c.h);
        EXPECT_EQ(sign(w.z), c.v);
        EXPECT_NEAR(w.y, 0.0f, 1e-4f);
        // A fed key stays down until released, and would leak into the next case.
        for (KeyCode k : c.keys) Hold(k, false);
        Frames(1);
    }
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "an axis the game does not have reads 0";
}

TEST_F(PlayerControllerTest, TheTorqueGrowsWithSpeedAndFrameTime) {
    // The spin gained in a second of held key does not depend on the frame rate.
    auto spinAfterOneSecond = [&](float speed, float dt) {
        controller->Speed = speed;
        body->SetAngularVelocity(Vector3(0, 0, 0));
        Hold(KeyCode::RightArrow, true);
        Seconds(1.0f, dt);
        Hold(KeyCode::RightArrow, false);
        // Read before the next frame runs, so the release does not affect the result.
        const float w = body->angularVelocity().x;
        Frames(1);
        return w;
    };
    const float slow = spinAfterOneSecond(2.0f, 1.0f / 60.0f);
    EXPECT_GT(slow, 0.0f);
    // The tolerance is 15% of the slow spin: if that were 1, 1.85 to 2.15 would pass.
    EXPECT_NEAR(spinAfterOneSecond(4.0f, 1.0f / 60.0f), 2.0f * slow, 0.15f * slow);
    // Half as many frames, each twice as long.
    EXPECT_NEAR(spinAfterOneSecond(2.0f, 1.0f / 30.0f), slow, 0.15f * slow);
}
