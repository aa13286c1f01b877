/*
 * Runs the fill, fade and move tweens side by side for one second, sampling them halfway and past
 * the end, then destroys a target while its tween is running.
 */
#include "UIFixture.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UITweens.h"

namespace {
class UITweensTest : public UITest {};
}  // namespace

TEST_F(UITweensTest, FadeFillAndMoveRunToTheirEndsAndStopWithTheirObject) {
    Image* icon = nullptr;
    TextLabel* label = nullptr;
    RectTransform* gem = nullptr;
    Build([&] {
        Canvas* canvas = MakeCanvas("Canvas");
        icon = MakeRect("Icon", canvas->transform(), {0, 0}, {100, 100})->gameObject().AddComponent<Image>();
        icon->fillMethod = FillMethod::Radial360;
        label = MakeRect("Score", canvas->transform(), {0, 400}, {300, 80})->gameObject().AddComponent<TextLabel>();
        label->color = Color(1, 0.5f, 0, 0);
        gem = MakeRect("Gem", canvas->transform(), {-300, -600}, {60, 60});
    });
    UITweens::FillAmount(*icon, 0.0f, 1.0f);
    UITweens::Fade(*label, 1.0f, 1.0f);
    // The target is in screen pixels, as position() reports it, although the gem was placed in
    // canvas units: its start of (-300, -600) is pixel (120, 180).
    UITweens::Move(*gem, {500, 900}, 1.0f);

    Seconds(0.5f);
    EXPECT_NEAR(icon->fillAmount, 0.5f, 0.02f);
    EXPECT_NEAR(label->color.a, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(label->color.r, 1.0f) << "a fade keeps the colour";
    // Brings the total to 1.1 s, past the duration, so the ends must be hit exactly rather than
    // within the halfway tolerance.
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(icon->fillAmount, 0.0f);
    EXPECT_FLOAT_EQ(label->color.a, 1.0f);
    EXPECT_NEAR(gem->position().x, 500.0f, 1e-3f);
    EXPECT_NEAR(gem->position().y, 900.0f, 1e-3f);

    UITweens::FillAmount(*icon, 1.0f, 1.0f);
    // The fill stands at 0 and is on its way to 1, so the tween still has work to do when its
    // object goes. After the next frame icon may serve only as an id, not be read through.
    Object::Destroy(&icon->gameObject());
    Frames(1);
    Seconds(1.0f);  // the tween dies silently with its object: nothing writes into it
    EXPECT_FALSE(Tweens::IsTweening(icon));
}
