/*
 * Runs HUD behaviour through engine time and reads the scene afterwards: an icon's drain, pooled
 * feedback texts, the shoot prompt's pulse, a shine sweep and a delayed animator. Each test gets a
 * fresh UIManager with none of its scene references set, so it wires in what the call under test
 * needs before making that call.
 */
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "support/EngineHarness.h"
#include "platform/anim/Animator.h"
#include "ui/AnimationDelay.h"
#include "ui/ShineUI.h"
#include "ui/UIManager.h"

namespace {
class HudTest : public EngineTest {
protected:
    UIManager* ui = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        ui = GameObject::Create("Canvas")->AddComponent<UIManager>();
    }
};
}  // namespace

TEST_F(HudTest, APowerUpIconDrainsOverItsTimeThenItsFrameHides) {
    GameObject* frame = GameObject::Create("FeverFrame");
    // Hidden first, so the check after the call shows that ShowPowerUpIcon turns on the icon's
    // parent.
    frame->SetActive(false);
    auto* icon = GameObject::Create("FeverIcon", &frame->transform())->AddComponent<Image>();
    ui->powerUpIcons[static_cast<size_t>(PowerUps::Fever)] = icon;
    ui->ShowPowerUpIcon(4.0f, PowerUps::Fever);
    EXPECT_TRUE(frame->activeSelf());
    // One of four seconds gone leaves 1 − 1/4 = 0.75; the next wait ends at 4.1 s, just past the
    // end.
    Seconds(1.0f);
    EXPECT_NEAR(icon->fillAmount, 0.75f, 0.02f);
    Seconds(3.1f);
    EXPECT_FALSE(frame->activeSelf());
}

TEST_F(HudTest, FeedbackTextsComeFromThePoolAndGoBack) {
    ui->CreateScreenText({0, 0, 5}, 3);  // an empty pool shows nothing and breaks nothing
    EXPECT_EQ(ui->lastScreenText, "+3");

    auto* text = GameObject::Create("feedback1")->AddComponent<TextLabel>();
    text->gameObject().SetActive(false);
    ui->feedbackPool.push_back(text);
    ui->CreateScreenText({0, 0, 5}, 2);
    EXPECT_TRUE(text->gameObject().activeSelf());
    EXPECT_EQ(text->text, "+2");
    EXPECT_TRUE(ui->feedbackPool.empty());
    ui->CreateScreenText({0, 0, 5}, 9);  // the pool is spent until the first text comes back
    EXPECT_EQ(text->text, "+2");
    Seconds(0.9f);
    EXPECT_FALSE(text->gameObject().activeSelf());
    // Exactly one entry: the text came back, and only once.
    ASSERT_EQ(ui->feedbackPool.size(), 1u);
}

TEST_F(HudTest, TheShootPromptPulsesToFiveAndAHalfAndBackForEver) {
    ui->shootText = GameObject::Create("shootText");
    ui->AnimateShootText();
    Seconds(0.5f);
    EXPECT_NEAR(ui->shootText->transform().localScale().x, 5.5f, 0.05f);
    Seconds(0.5f);
    EXPECT_NEAR(ui->shootText->transform().localScale().y, 1.0f, 0.05f);
    // At 1.25 s in all the third half-second leg is half done: 1 + 4.5 × 0.5 = 3.25.
    Seconds(0.25f);
    EXPECT_NEAR(ui->shootText->transform().localScale().z, 3.25f, 0.1f) << "still going, linear";
    UIManager bare;
    bare.AnimateShootText();  // a scene without the prompt: nothing to pulse
}

TEST_F(HudTest, ShineSweepsAndRestartsAndAnimatorsStartLate) {
    auto* shine = GameObject::Create("Shine")->AddComponent<ShineUI>();
    shine->animationSpeed = 2.0f;
    Seconds(1.0f);
    EXPECT_NEAR(shine->shineLocation, 0.5f, 0.02f);
    // At speed 2 a sweep takes 2 s, so 2.5 s in all is 1.25 sweeps and reads 0.25.
    Seconds(1.5f);
    EXPECT_NEAR(shine->shineLocation, 0.25f, 0.03f) << "each sweep starts again from 0";

    GameObject* go = GameObject::Create("Banner");
    auto* animator = go->AddComponent<Animator>();
    go->AddComponent<AnimationDelay>()->delay = 0.5f;
    Frames(1);
    EXPECT_FALSE(animator->enabled());
    Seconds(0.6f);
    EXPECT_TRUE(animator->enabled());
}
