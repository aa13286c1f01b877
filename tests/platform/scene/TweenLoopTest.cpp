/*
 * Checks how tweens and delayed calls follow the engine's clocks and the objects they move. Tests
 * create a tween, advance the engine with Seconds or Frames, and read the value or transform part
 * way or at the end. They cover scaled, unscaled and physics time, delays, destruction and
 * rotation.
 */
#include "platform/scene/TransformTweens.h"
#include "support/EngineHarness.h"

namespace {
class TweenLoopTest : public EngineTest {};
}  // namespace

TEST_F(TweenLoopTest, DelayedCallsOnScaledAndUnscaledTime) {
    struct Case {
        float scale;
        bool unscaled;
        float fireAfterRealSeconds;  // < 0: never within the test
    };
    const Case cases[] = {
        {1.0f, false, 1.0f}, {0.5f, false, 2.0f}, {0.0f, false, -1.0f},
        {0.0f, true, 1.0f},  {0.5f, true, 1.0f},
    };
    for (const Case& c : cases) {
        ResetEngine();
        Time::SetTimeScale(c.scale);
        bool fired = false;
        Tweens::DelayedCall(1.0f, [&] { fired = true; }, c.unscaled);
        const float limit = c.fireAfterRealSeconds < 0 ? 3.0f : c.fireAfterRealSeconds;
        // Looks 0.05 s either side of the due time. At scale 0.5 a scaled second ends at 2.0 real
        // seconds, so the checks fall at 1.95 and 2.05; a stopped clock is watched for about 3 s.
        Seconds(limit - 0.05f);
        EXPECT_FALSE(fired) << "scale " << c.scale << " unscaled " << c.unscaled;
        Seconds(0.1f);
        EXPECT_EQ(fired, c.fireAfterRealSeconds >= 0) << "scale " << c.scale << " unscaled " << c.unscaled;
    }
}

TEST_F(TweenLoopTest, PhysicsStepTweensMoveOnlyInPhysicsSteps) {
    float value = 0.0f;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetUpdateType(UpdateType::Fixed);
    Frames(1, 0.01f);  // half a physics step: no step runs
    EXPECT_FLOAT_EQ(value, 0.0f);
    Frames(1, 0.01f);  // the step runs now
    EXPECT_NEAR(value, 0.02f, 1e-5f);
    Seconds(1.0f, 0.02f);
    // The run goes past the tween's end, so the value must stop at exactly 1.
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenLoopTest, MoveTakesItsStartAfterTheDelayAndDiesWithItsObject) {
    GameObject* go = GameObject::Create("mover");
    TransformTweens::MoveX(go->transform(), 10.0f, 1.0f).SetDelay(0.5f);
    Seconds(0.25f);
    go->transform().SetPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    Seconds(0.75f);
    // One second has passed, half of it delay, so the move is half done: 4 + 6 * 0.5 = 7. Starting
    // from 0 would give 5.
    EXPECT_NEAR(go->transform().position().x, 4.0f + 6.0f * 0.5f, 0.15f);
    Object::Destroy(go);
    Frames(2);  // the linked tween is dropped silently instead of writing to a dead transform
    // The object is gone, so go serves here only as an address to look up.
    EXPECT_FALSE(Tweens::IsTweening(static_cast<const void*>(go)));
}

TEST_F(TweenLoopTest, LocalRotateTakesTheShortWayFromANegativeAngle) {
    GameObject* go = GameObject::Create("blade");
    go->transform().SetLocalEulerAngles({0, 0, -15});
    TransformTweens::LocalRotate(go->transform(), {0, 0, 15}, 1.0f);
    Seconds(0.5f);
    const float z = go->transform().localEulerAngles().z;
    // Angles may be read back in 0 to 360, so 359.5 is folded to -0.5 before the comparison.
    EXPECT_NEAR(z > 180.0f ? z - 360.0f : z, 0.0f, 1.0f) << "half way from -15 to 15 is 0, not 180";
}
