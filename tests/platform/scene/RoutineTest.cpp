/*
 * Exercises coroutines run by a component: what each kind of wait follows, how routines nest, and
 * what stops them. Each Sequencer routine awaits something and then calls Mark, which counts the
 * step and records the frame and clock. The tests start a routine, advance the engine by frames or
 * seconds, and compare the count or the frame numbers. The fixture makes a fresh Sequencer for
 * each test after the engine is set up.
 */
#include "support/EngineHarness.h"
#include <vector>

namespace {
// Records the frame and clocks at each step of its sequences.
class Sequencer : public Behaviour {
public:
    std::vector<int64_t> frames;
    std::vector<float> times;
    int steps = 0;
    bool flag = false;

    Routine WaitSecondsTwice(float s) {
        co_await WaitForSeconds(s);
        Mark();
        co_await WaitForSeconds(s);
        Mark();
    }
    Routine WaitRealSeconds(float s) {
        co_await WaitForSecondsRealtime(s);
        Mark();
    }
    Routine FrameSteps(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            Mark();
        }
    }
    Routine EndOfFrames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await WaitForEndOfFrame();
            Mark();
        }
    }
    Routine PhysicsSteps(int n) {
        for (int i = 0; i < n; ++i) {
            co_await WaitForFixedUpdate();
            Mark();
        }
    }
    Routine Inner() {
        co_await WaitForSeconds(0.1f);
        Mark();
    }
    // Marks once before the first wait, once in each Inner, and once after both, so a full run
    // gives four steps.
    Routine Outer() {
        Mark();
        co_await Inner();
        co_await Inner();
        Mark();
    }
    Routine UntilFlag() {
        // The predicate reads the member through this, so a test can change flag while the routine
        // is waiting.
        co_await WaitUntil([this] { return flag; });
        Mark();
    }
    // Has no end of its own, so it stops only when something outside stops it.
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            Mark();
        }
    }

    void Mark() {
        ++steps;
        frames.push_back(Time::frameCount());
        times.push_back(Time::time());
    }
};

class RoutineTest : public EngineTest {
protected:
    Sequencer* seq = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        seq = GameObject::Create("seq")->AddComponent<Sequencer>();
    }
};
}  // namespace

TEST_F(RoutineTest, ScaledSecondsFollowTheTimeScale) {
    struct Case {
        float scale;
        float wait;
        float expectedRealSeconds;
    };
    for (Case c : {Case{1.0f, 0.5f, 0.5f}, Case{0.5f, 0.5f, 1.0f}}) {
        // Each case starts on a reset engine, so the fixture's seq is replaced with a new one
        // before use.
        ResetEngine();
        seq = GameObject::Create("seq")->AddComponent<Sequencer>();
        Time::SetTimeScale(c.scale);
        seq->StartCoroutine(seq->WaitSecondsTwice(c.wait));
        // Checks just before and just after the due time. At scale 0.5 a wait of 0.5 lasts 1.0
        // real seconds: nothing at 0.95, one step at 1.05. The second wait ends only near 2.0, so
        // the count stays at 1.
        Seconds(c.expectedRealSeconds - 0.05f);
        EXPECT_EQ(seq->steps, 0) << "scale " << c.scale;
        Seconds(0.1f);
        EXPECT_EQ(seq->steps, 1) << "scale " << c.scale;
    }
}

TEST_F(RoutineTest, RealSecondsIgnoreAStoppedClock) {
    // Scaled time stands still here, so a wait that used it would never finish.
    Time::SetTimeScale(0.0f);
    seq->StartCoroutine(seq->WaitRealSeconds(1.0f));
    Seconds(0.95f);
    EXPECT_EQ(seq->steps, 0);
    Seconds(0.1f);
    EXPECT_EQ(seq->steps, 1);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    Frames(1);
    const int64_t start = Time::frameCount();
    seq->StartCoroutine(seq->FrameSteps(3));
    Frames(5);
    // Starting a routine between frames makes the next frame its first resume. Five frames run but
    // only three are recorded, since the routine has finished.
    EXPECT_EQ(seq->frames, (std::vector<int64_t>{start + 1, start + 2, start + 3}));
}

TEST_F(RoutineTest, EndOfFrameWaitsFiveTimesOverFiveFrames) {
    seq->StartCoroutine(seq->EndOfFrames(5));
    Frames(1);
    EXPECT_EQ(seq->steps, 1) << "the first end of frame is the current one";
    Frames(4);
    EXPECT_EQ(seq->steps, 5);
}

TEST_F(RoutineTest, PhysicsStepWaitsFollowTheStepsNotTheFrames) {
    seq->StartCoroutine(seq->PhysicsSteps(10));
    Frames(6, 0.02f * 2.0f);  // two steps per frame
    // Six frames of 0.04 s give about twelve steps, enough for ten waits. Resuming once per frame
    // would reach only 6.
    EXPECT_EQ(seq->steps, 10);
}

TEST_F(RoutineTest, NestedRoutinesRunInsideTheirCaller) {
    seq->StartCoroutine(seq->Outer());
    EXPECT_EQ(seq->steps, 1) << "runs at once up to its first wait";
    // Covers the two waits of 0.1 s one after the other, with some room for rounding up to whole
    // frames.
    Seconds(0.25f);
    EXPECT_EQ(seq->steps, 4);
}

TEST_F(RoutineTest, StopsWhenTheObjectIsDeactivatedOrDestroyedButNotWhenDisabled) {
    seq->StartCoroutine(seq->Forever());
    Frames(2);
    seq->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(seq->steps, 4) << "disabling the component keeps its routines running";
    seq->gameObject().SetActive(false);
    Frames(2);
    EXPECT_EQ(seq->steps, 4);
    seq->gameObject().SetActive(true);
    // Activating the object again does not bring back the routine; deactivation removed it for
    // good.
    EXPECT_EQ(RoutineScheduler::Get().runningCount(), 0u);

    // The component is still disabled from above, so it is restored before the destruction case.
    seq->SetEnabled(true);
    seq->StartCoroutine(seq->Forever());
    Frames(1);
    Object::Destroy(&seq->gameObject());
    Frames(3);
    EXPECT_EQ(RoutineScheduler::Get().runningCount(), 0u);
}

TEST_F(RoutineTest, StopCoroutineStopsOnlyThatOne) {
    RoutineHandle a = seq->StartCoroutine(seq->Forever());
    RoutineHandle b = seq->StartCoroutine(seq->Forever());
    Frames(1);
    seq->StopCoroutine(a);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    // Counting afresh separates the two routines: three frames give 3 steps with only b running,
    // but 6 if a were still alive.
    seq->steps = 0;
    Frames(3);
    EXPECT_EQ(seq->steps, 3);
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
    seq->StartCoroutine(seq->UntilFlag());
    Frames(3);
    EXPECT_EQ(seq->steps, 0);
    seq->flag = true;
    Frames(1);
    EXPECT_EQ(seq->steps, 1);
}

TEST_F(RoutineTest, InactiveObjectCannotStartARoutine) {
    seq->gameObject().SetActive(false);
    // The refused start is reported by a handle that tests false.
    EXPECT_FALSE(seq->StartCoroutine(seq->Forever()));
}
