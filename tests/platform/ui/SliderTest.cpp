/*
 * Drives one Slider through several ranges and checks that its value, its normalized value and the
 * fill's right anchor and pixel rectangle agree after each SetValue.
 */
#include "UIFixture.h"
#include "platform/ui/Slider.h"

namespace {
class SliderTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Build([&] {
            Canvas* canvas = MakeCanvas("Canvas");
            RectTransform* bar = MakeRect("LevelSlider", canvas->transform(), {0, 0}, {800, 40});
            slider = bar->gameObject().AddComponent<Slider>();
            // With no size of its own, the fill is exactly the span between its anchors, so
            // anchorMax.x alone decides how much of the bar it covers.
            fill = MakeRect("Fill", bar->transform(), {0, 0}, {0, 0});
            fill->anchorMin = {0, 0};
            fill->anchorMax = {1, 1};
            slider->fillRect = fill;
        });
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
};
}  // namespace

TEST_F(SliderTest, ValueClampsToItsRangeAndTheFillFollows) {
    struct Case {
        float min, max;
        bool whole;
        float set;
        float value, fill;  // expected value and fill fraction
    };
    // 15 in 10..20 fills (15 - 10) / 10 = 0.5. With whole numbers 3.6 rounds to 4, which fills
    // 0.4. In 5..5 the value can only be 5, and the fraction must be 0 rather than a division by
    // the zero span.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f, 0.25f},
        {0, 1, false, 1.7f, 1.0f, 1.0f},
        {0, 1, false, -3.0f, 0.0f, 0.0f},
        {10, 20, false, 15.0f, 15.0f, 0.5f},
        {10, 20, false, 5.0f, 10.0f, 0.0f},
        {0, 10, true, 3.6f, 4.0f, 0.4f},
        {5, 5, false, 9.0f, 5.0f, 0.0f},  // an empty range shows an empty bar
    };
    for (const Case& c : cases) {
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value) << "set " << c.set << " in " << c.min << ".." << c.max;
        EXPECT_FLOAT_EQ(slider->normalizedValue(), c.fill);
        EXPECT_FLOAT_EQ(fill->anchorMax.x, c.fill);
        EXPECT_NEAR(fill->screenRect().width, 800 * 0.5f * c.fill, 1e-3f) << "the fill stretches from the left";
        // The bar is 400 pixels wide about x = 270, so its left edge stays at 70 whatever the
        // value.
        EXPECT_NEAR(fill->screenRect().x, 270 - 200, 1e-3f);
    }
}
