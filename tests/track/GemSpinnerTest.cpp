/*
 * Checks the spinner that turns gems registered with AddGem. Angles between a gem's axes before
 * and after a run of frames give the turn, which avoids reading Euler angles. The tilted gem
 * separates a spin about the gem's own axis from one about the world's, and the last test covers
 * the handover of the shared agent pointer.
 */
#include "support/EngineHarness.h"
#include "track/Gem.h"
#include "track/GemSpinner.h"

namespace {
class GemSpinnerTest : public EngineTest {
protected:
    GemSpinner* spinner = nullptr;
    GameObject* tilted = nullptr;  // lies on its side: its own up axis is world −x
    GameObject* upright = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        Build([&] {
            spinner = GameObject::Create("GemSpinner")->AddComponent<GemSpinner>();
            tilted = GameObject::Create("gem");
            tilted->AddComponent<Gem>();
            tilted->transform().SetEulerAngles({0, 0, 90});
            upright = GameObject::Create("gem");
            upright->AddComponent<Gem>();
        });
        spinner->AddGem(&tilted->transform());
        spinner->AddGem(&upright->transform());
    }
};

float AngleBetween(const Vector3& a, const Vector3& b) { return Vector3::Angle(a, b); }
}  // namespace

TEST_F(GemSpinnerTest, TurnsEachGemAboutItsOwnUpAxisAt180DegreesPerSecond) {
    // Both axes are taken before the clock moves: up must stay put while forward turns 180 × 0.5 =
    // 90 degrees.
    const Vector3 up = tilted->transform().up();
    const Vector3 forward = tilted->transform().forward();
    Frames(30);  // half a second
    EXPECT_NEAR(AngleBetween(tilted->transform().up(), up), 0.0f, 0.1f) << "the spin axis is the gem's own up";
    EXPECT_NEAR(AngleBetween(tilted->transform().forward(), forward), 90.0f, 0.1f);
    EXPECT_NEAR(AngleBetween(upright->transform().forward(), Vector3::forward()), 90.0f, 0.1f);
}

TEST_F(GemSpinnerTest, FollowsScaledTime) {
    // Half speed for half a second gives 180 × 0.5 × 0.5 = 45 degrees.
    Time::SetTimeScale(0.5f);
    Frames(30);
    // The time scale is global, so it is put back before the check.
    Time::SetTimeScale(1.0f);
    EXPECT_NEAR(AngleBetween(upright->transform().forward(), Vector3::forward()), 45.0f, 0.1f);
}

TEST_F(GemSpinnerTest, SkipsAGemThatWasDestroyed) {
    Object::Destroy(tilted);
    Frames(30);
    EXPECT_NEAR(AngleBetween(upright->transform().forward(), Vector3::forward()), 90.0f, 0.1f);
}

TEST_F(GemSpinnerTest, ANewcomerDestroysThePreviousSpinnerAndTakesItsPlace) {
    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    Ref<GemSpinner> first = spinner;
    GemSpinner* second = nullptr;
    Build([&] { second = GameObject::Create("GemSpinner 2")->AddComponent<GemSpinner>(); });
    EXPECT_EQ(GemSpinner::agent, second);
    Frames(1);
    EXPECT_FALSE(first);
    Frames(29);
    // The gems were registered with the first spinner only. Its one remaining frame turns them 180
    // / 60 = 3 degrees, and the 29 frames after it add nothing.
    EXPECT_NEAR(AngleBetween(upright->transform().forward(), Vector3::forward()), 3.0f, 0.1f)
        << "only the first frame's turn, before the old spinner went";
}
