/*
 * Checks the trail string that fever draws: its colours, its cutting and return to the pool, its
 * length limit and its stop switch. The fixture sets a red to blue gradient and an emission rate
 * of 0, so a running trail gains one point per step and a test can count points by counting steps.
 * The pool and the effect are shared state, rebuilt by BuildFever.
 */
#include "BodyFixture.h"
#include "body/FeverEffect.h"
#include "flow/GameManager.h"

namespace {
// The trail's gradient runs red (time 0) to blue (time 1): at time t it is (1 − t, 0, t).
Color TrailAt(float t) { return {1.0f - t, 0.0f, t, 1.0f}; }

// Alpha is left out, as the trail's gradient is opaque throughout.
void ExpectColorNear(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
}

class FeverEffectTest : public BodyTest {
protected:
    NodePool* pool = nullptr;
    FeverEffect* fever = nullptr;

    // The configure step runs last inside Build, so it can override these defaults before the
    // first step.
    template <class Configure>
    void BuildFever(Configure&& configure) {
        Build([&] {
            pool = MakePool(60, 3);
            GameObject* go = GameObject::Create("FeverEffect");
            go->transform().SetPosition({0, 1, 0});
            fever = go->AddComponent<FeverEffect>();
            const GradientColorKey keys[] = {{Color::red(), 0.0f}, {Color::blue(), 1.0f}};
            const GradientAlphaKey alpha{1.0f, 0.0f};
            fever->ropeGradient.SetKeys(keys, 2, &alpha, 1);
            fever->canEmit = true;
            fever->emissionRate = 0.0f;  // a point every physics step
            fever->maxSplinePoints = 30;
            configure(*fever);
        });
    }
    void BuildFever() {
        BuildFever([](FeverEffect&) {});
    }
    static void Steps(int n) { Frames(n, kStep); }
    // Valid only while a string is out: cutting it empties stringEffect.
    SplineComputer& Trail() const { return *fever->stringEffect; }
};
}  // namespace

// A new string has two starting points, so seven steps make nine points and the cycle's colours
// begin at point 2. The sixth emitted point is back at time 0.
TEST_F(FeverEffectTest, PointsCycleThroughFiveColourStepsOfTheGradient) {
    BuildFever();
    Steps(7);
    ASSERT_TRUE(fever->stringEffect);
    ASSERT_EQ(Trail().pointCount(), 9);
    ExpectColorNear(Trail().GetPointColor(0), Color::red());
    ExpectColorNear(Trail().GetPointColor(1), Color::red());
    const float times[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.25f};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i + 2);
        ExpectColorNear(Trail().GetPointColor(i + 2), TrailAt(times[i]));
    }
    // Seven points are two past a full cycle of five, so the counter stands where it does after
    // two.
    EXPECT_EQ(fever->steps, 4);
}

TEST_F(FeverEffectTest, ANewStringStartsWithTheGradientAtTheStepItself) {
    BuildFever();
    Steps(2);  // steps is 4 now
    // Kept for comparing addresses; the cut string is still out of the pool, so the new one must
    // be another.
    SplineComputer* first = fever->stringEffect.get();
    fever->canEmit = false;
    Steps(1);
    EXPECT_FALSE(fever->stringEffect) << "cut off";
    fever->canEmit = true;
    Steps(1);
    ASSERT_TRUE(fever->stringEffect);
    EXPECT_NE(fever->stringEffect.get(), first);
    ExpectColorNear(Trail().GetPointColor(0), Color::blue());  // time 4, clamped to the gradient's end
    ExpectColorNear(Trail().GetPointColor(1), Color::blue());
    // The cut does not restart the cycle: the first string took times 0 and 0.25, and this point
    // goes on with 0.5.
    ExpectColorNear(Trail().GetPointColor(2), TrailAt(0.5f));
}

TEST_F(FeverEffectTest, ACutStringGoesBackToThePoolASecondLaterUnlessTheGameIsOver) {
    for (bool gameOver : {false, true}) {
        SCOPED_TRACE(gameOver ? "game over" : "playing");
        ResetEngine();
        PhysicsWorld::Get().Reset();
        GameManager* game = nullptr;
        Build([&] { game = GameObject::Create("GameManager")->AddComponent<GameManager>(); });
        BuildFever();
        Steps(3);
        // The effect drops its own reference at the cut, so the test needs this one to follow the
        // string.
        Ref<SplineComputer> cut = fever->stringEffect;
        fever->canEmit = false;
        Steps(1);
        // Set after the cut, which shows that the flag counts when the return falls due.
        game->isGameOver = gameOver;
        // The two waits end about 0.9 s and 1.1 s after the cut, either side of the one-second
        // delay.
        Seconds(0.9f, kStep);
        EXPECT_TRUE(cut->gameObject().activeSelf());
        Seconds(0.2f, kStep);
        EXPECT_EQ(cut->gameObject().activeSelf(), gameOver);
        EXPECT_EQ(Listed(pool->splines, cut.get()), !gameOver);
    }
}

TEST_F(FeverEffectTest, ADeactivatedTrailStaysAndGoesOnWithTheSameString) {
    BuildFever([](FeverEffect& f) { f.emissionRate = 0.5f; });
    Steps(1);
    ASSERT_EQ(Trail().pointCount(), 3) << "the first step makes the two-point string and adds a point";
    // 25 steps of 0.02 s make exactly 0.5 s, which is not yet enough; the 26th brings the point.
    Steps(25);
    EXPECT_EQ(Trail().pointCount(), 3) << "the next point waits until 0.5 s have passed";
    Steps(1);
    EXPECT_EQ(Trail().pointCount(), 4);
    SplineComputer* string = fever->stringEffect.get();
    fever->gameObject().SetActive(false);
    // Longer than the one-second delay after which a cut string would have gone back.
    Seconds(2.0f, kStep);
    EXPECT_TRUE(string->gameObject().activeSelf());
    EXPECT_EQ(string->pointCount(), 4);
    fever->gameObject().SetActive(true);
    Steps(1);
    EXPECT_EQ(fever->stringEffect.get(), string);
    EXPECT_EQ(string->pointCount(), 5);
}

TEST_F(FeverEffectTest, KeepsAtMostOneMorePointThanTheLimit) {
    BuildFever([](FeverEffect& f) { f.maxSplinePoints = 5; });
    // Without the limit, twenty steps would leave 22 points.
    Steps(20);
    EXPECT_EQ(Trail().pointCount(), 6);
    EXPECT_TRUE(PoolConsistent(*pool));
}

TEST_F(FeverEffectTest, ForceStopDrawsNothing) {
    BuildFever([](FeverEffect& f) { f.forceStop = true; });
    // BuildFever leaves canEmit on, so forceStop has to win over it.
    Steps(10);
    EXPECT_FALSE(fever->stringEffect);
    EXPECT_EQ(pool->splines.size(), 3u);
}
