/*
 * Checks the label a bonus box shows and what opening it does, with and without an animator. Each
 * test builds its box through BuildBox, then reads the box itself or the haptic impacts noted by
 * the recording presentation.
 */
#include "platform/anim/Animator.h"
#include "support/EngineHarness.h"
#include "support/RecordingPresentation.h"
#include "track/BonusBox.h"
#include <memory>

namespace {
class BonusBoxTest : public EngineTest {
protected:
    BonusBox* box = nullptr;
    Animator* animation = nullptr;
    std::unique_ptr<RecordingPresentation> presentation;

    void SetUp() override {
        EngineTest::SetUp();
        // Made after the base SetUp, which resets the engine and would otherwise uninstall it.
        presentation = std::make_unique<RecordingPresentation>();
    }

    void BuildBox(int reward, bool finalChest, bool withAnimator) {
        Build([&] {
            GameObject* go = GameObject::Create("Bonus Box");
            go->tag = "Bonus Box";
            box = go->AddComponent<BonusBox>();
            box->myReward = reward;
            box->isFinalChest = finalChest;
            box->labelText = "scene label";
            if (withAnimator) {
                animation = go->AddComponent<Animator>();
                // Starts disabled, so finding it enabled later can only come from opening the box.
                animation->SetEnabled(false);
                box->myAnimator = animation;
            }
        });
        // The tests read the label straight after this call, so it must be settled by the end of
        // this one frame.
        Frames(1);
    }
};
}  // namespace

TEST_F(BonusBoxTest, ShowsItsRewardUnlessItIsTheFinalChest) {
    const struct {
        int reward;
        bool finalChest;
        const char* label;
    } cases[] = {
        {100, false, "+100 <sprite=0>"},
        {0, false, "+0 <sprite=0>"},
        {100, true, "scene label"},
    };
    // Each pass adds another box and `box` moves on to the newest; a reward of 0 still gets its
    // label, while the final chest keeps the text it was given.
    for (const auto& c : cases) {
        BuildBox(c.reward, c.finalChest, false);
        EXPECT_EQ(box->labelText, c.label) << c.reward << (c.finalChest ? " final" : "");
    }
}

TEST_F(BonusBoxTest, OpeningEnablesTheAnimatorAndTheBoxStaysOpen) {
    BuildBox(100, false, true);
    EXPECT_FALSE(animation->enabled()) << "closed until opened";
    box->OpenBox();
    EXPECT_TRUE(animation->enabled());
    EXPECT_EQ(presentation->Impacts(HapticType::Heavy), 1);
    box->OpenBox();
    Frames(5);
    EXPECT_TRUE(animation->enabled());
}

// With myAnimator left unset, opening must still give its one heavy impact.
TEST_F(BonusBoxTest, ABoxWithoutAnimatorOpensQuietly) {
    BuildBox(50, false, false);
    box->OpenBox();
    EXPECT_EQ(presentation->Impacts(HapticType::Heavy), 1);
}
