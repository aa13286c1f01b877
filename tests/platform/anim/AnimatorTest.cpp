/*
 * Drives an animator with three small states to check its transitions, clip events and handling of
 * unknown names. The fixture starts in Run, the first state added, and counts the event in Run's
 * clip.
 */
#include "platform/anim/Animator.h"
#include "support/EngineHarness.h"

namespace {
class AnimatorTest : public EngineTest {
protected:
    Animator* anim = nullptr;
    int events = 0;
    void SetUp() override {
        EngineTest::SetUp();
        anim = GameObject::Create("figure")->AddComponent<Animator>();
        // The clip lasts one second and loops, with its event at 0.5 s, so each pass fires it
        // once.
        Animator::State run{"Run", {"run", 1.0f, true, {{0.5f, [this] { ++events; }}}, {}}, 1.0f, {{"Slide", "Sliding", true}}};
        Animator::State slide{"Slide", {"slide", 0.5f, false, {}, {}}, 1.0f, {{"Run", "Sliding", false}}};
        Animator::State fall{"Fall", {"fall", 1.0f, false, {}, {}}, 1.0f, {}};
        anim->AddState(run);
        anim->AddState(slide);
        anim->AddState(fall);
        // Reachable from any state, which is why Run needs no transition of its own to Fall.
        anim->AddAnyStateTransition({"Fall", "Fall off Bike", true});
    }
};
}  // namespace

TEST_F(AnimatorTest, BoolsAndTriggersTakeTransitions) {
    EXPECT_EQ(anim->currentState(), "Run");
    anim->SetBool("Sliding", true);
    EXPECT_EQ(anim->currentState(), "Slide");
    anim->SetBool("Sliding", false);
    EXPECT_EQ(anim->currentState(), "Run");
    anim->SetTrigger("Fall off Bike");
    EXPECT_EQ(anim->currentState(), "Fall");
    EXPECT_FALSE(anim->GetBool("Fall off Bike")) << "a trigger is used up by its transition";
}

TEST_F(AnimatorTest, ClipEventsFireOncePerLoopInTheUpdateModesStep) {
    Frames(1);
    // Reset after the first frame, so that the two seconds below cover two passes of the clip and
    // give two events.
    events = 0;
    Seconds(2.0f);
    EXPECT_EQ(events, 2);
    anim->updateMode = AnimatorUpdateMode::AnimatePhysics;
    Time::SetTimeScale(0.0f);
    Seconds(2.0f);
    EXPECT_EQ(events, 2) << "no physics steps at time scale 0";
}

TEST_F(AnimatorTest, UnknownParametersReadAsDefaults) {
    EXPECT_FLOAT_EQ(anim->GetFloat("Blend"), 0.0f);
    anim->SetFloat("Blend", 0.3f);
    EXPECT_FLOAT_EQ(anim->GetFloat("Blend"), 0.3f);
    // An unknown state name leaves the current state as it is.
    anim->Play("Nowhere");
    EXPECT_EQ(anim->currentState(), "Run");
}
