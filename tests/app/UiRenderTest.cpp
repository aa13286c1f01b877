/*
 * Draws small canvases through UiDrawer into an offscreen frame and judges them by the pixels that
 * come back, so a test fails on what would be seen and not on component state alone. A test builds
 * its elements, calls Draw, then counts lit pixels with LitIn or samples single ones with At. Both
 * read the buffer left by the latest Draw, so a changed label or image shows only after another
 * one. The allocation test calls the drawer directly, to keep the readback out of its count.
 */
#include "frontend/Screenshot.h"
#include "support/AllocationCounter.h"
#include "frontend/UiDrawer.h"
#include "frontend/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIShineEffect.h"
#include "ui/ShineUI.h"
#include "support/OffscreenHarness.h"
#include <algorithm>
#include <cstdlib>
#include <new>

namespace {
// The UI drawn offscreen over black on a 270 × 480 portrait frame: a quarter of the reference
// resolution, so one canvas unit is a quarter pixel.
class UiRenderTest : public OffscreenTest {
protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    void SetUp() override {
        OffscreenTest::SetUp();
        OpenWindow(kWidth, kHeight);
        // OpenWindow can mark the test as skipped, but that only returns from OpenWindow itself,
        // so SetUp has to stop here before it starts a drawer with no window.
        if (IsSkipped()) return;
        ASSERT_TRUE(drawer.Init()) << drawer.error();
    }
    // GoogleTest runs TearDown even after a skipped or failed SetUp, so Shutdown must cope with a
    // drawer that never started.
    void TearDown() override {
        drawer.Shutdown();
        OffscreenTest::TearDown();
    }

    // Anchors and pivot share one point, so the element sits flush with that point of its parent:
    // {0.5, 1} hangs it from the middle of the top edge. Since the two anchors coincide, sizeDelta
    // is the whole size in canvas units, 400 giving 100 pixels.
    static RectTransform* Element(const char* name, Transform& parent, Vector2 anchor, Vector2 size) {
        auto* rt = GameObject::Create(name, &parent)->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
        rt->sizeDelta = size;
        return rt;
    }
    void Draw() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        drawer.Draw(width, height);
        ReadPixels();
    }
    // Pixels brighter than the black background inside a screen rectangle (origin bottom-left).
    int LitIn(const Rect& r) const {
        // Edges are cut to whole pixels and the right and top ones are left out, so two halves
        // that meet at x = 135 share no column. Nothing clips the loop, so the rectangle must lie
        // inside the frame.
        int lit = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                // Rows are stored from the top, four bytes to a pixel: y = 0 is row 479 of 480.
                const size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
                if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 60) ++lit;
            }
        }
        return lit;
    }
    // Points into the pixel buffer that the next Draw refills, so a value needed after that has to
    // be copied first.
    const uint8_t* At(int x, int y) const {  // from the bottom-left
        return &pixels[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }

    UiDrawer drawer;
};
}  // namespace

TEST_F(UiRenderTest, ChineseLabelDrawsWhereItsRectangleIs) {
    if (drawer.text().fontPath() != TextRenderer::kMicroHeiPath) GTEST_SKIP() << "Micro Hei is not installed";
    TextLabel* label = nullptr;
    Build([&] {
        Transform& canvas = GameObject::Create("MainMenu")->AddComponent<Canvas>()->transform();
        label = Element("levelText", canvas, {0.5f, 1}, {1000, 240})->gameObject().AddComponent<TextLabel>();
        label->text = "等级 1";
        label->fontSize = 120;  // 30 pixels here
    });
    Draw();
    const Rect box = label->GetComponent<RectTransform>()->GetScreenRect({static_cast<float>(width), static_cast<float>(height)});
    const Rect left(box.x, box.y, box.width / 2, box.height);
    const Rect right(box.center().x, box.y, box.width / 2, box.height);
    // Centred: "等" sits left of the middle, "1" right of it, every stroke inside the label.
    EXPECT_GT(LitIn(left), 40) << "the first glyphs";
    EXPECT_GT(LitIn(right), 40) << "the last glyphs";
    EXPECT_EQ(LitIn(Rect(0, 0, static_cast<float>(width), box.y)), 0) << "nothing below the label";

    label->text.clear();
    // Drawing again with the same drawer also shows that the glyphs of the old text are not kept.
    Draw();
    EXPECT_EQ(LitIn(box), 0) << "an empty label draws nothing";
}

// A shine sweeping a button: a bright band where ShineUI has got to, inside the button, and none when
// the sweep is at its ends.
TEST_F(UiRenderTest, TheShineBrightensABandWhereItsSweepIs) {
    Image* button = nullptr;
    ShineUI* sweep = nullptr;
    Build([&] {
        Transform& canvas = GameObject::Create("Win")->AddComponent<Canvas>()->transform();
        button = Element("collectX2Button", canvas, {0.5f, 0.5f}, {800, 200})->gameObject().AddComponent<Image>();
        button->color = Color(0.5f, 0.25f, 0.0f);
        button->cornerRadius = 100;
        sweep = button->gameObject().AddComponent<ShineUI>();
        sweep->_shineEffect = button->gameObject().AddComponent<UIShineEffect>();
        sweep->animationSpeed = 2.0f;
    });
    const Rect box = button->GetComponent<RectTransform>()->GetScreenRect({static_cast<float>(width), static_cast<float>(height)});
    const int cy = static_cast<int>(box.center().y);
    // Takes a fraction of the button's width along its middle row: the box starts at x = 35 and is
    // 200 wide, so 0.5 reads x = 135.
    auto red = [&](float fraction) { return At(static_cast<int>(box.x + fraction * box.width), cy)[0]; };

    Frames(1);  // the sweep starts at 0: the band waits outside the left edge
    Draw();
    const int plain = red(0.5f);
    EXPECT_NEAR(plain, 128, 3);
    EXPECT_NEAR(red(0.1f), plain, 3);

    Seconds(1.0f);  // halfway: the band's middle on the button's middle
    EXPECT_NEAR(sweep->_shineEffect->location, 0.5f, 0.02f);
    Draw();
    EXPECT_GT(red(0.5f), plain + 40) << "brightest in the middle of the band";
    EXPECT_GT(red(0.5f), red(0.42f)) << "soft towards its edges";
    EXPECT_NEAR(red(0.1f), plain, 3) << "the rest of the button as it was";
    EXPECT_NEAR(red(0.9f), plain, 3);
    EXPECT_LT(At(static_cast<int>(box.center().x), static_cast<int>(box.yMax()) + 3)[0], 10) << "nothing outside the button";
}

TEST_F(UiRenderTest, RadialFillAndInlineSpriteShowInTheirPlaces) {
    Image* icon = nullptr;
    TextLabel* price = nullptr;
    Build([&] {
        Transform& canvas = GameObject::Create("Gameplay")->AddComponent<Canvas>()->transform();
        icon = Element("FeverIcon", canvas, {0.5f, 0.5f}, {400, 400})->gameObject().AddComponent<Image>();
        icon->color = Color(1, 0, 0);
        icon->fillMethod = FillMethod::Radial360;
        icon->fillAmount = 0.25f;  // clockwise from the top: the top-right quarter only
        price = Element("price", canvas, {0.5f, 0}, {400, 200})->gameObject().AddComponent<TextLabel>();
        price->text = "<sprite=0>";
        price->fontSize = 160;
    });
    Draw();
    const int cx = width / 2, cy = height / 2;  // the icon's centre; it is 100 pixels wide
    // The samples lie 25 pixels from the centre on both axes, halfway to the edges and well clear
    // of the lines where the quarters meet.
    EXPECT_GT(At(cx + 25, cy + 25)[0], 200) << "top-right quarter is filled";
    EXPECT_LT(At(cx - 25, cy + 25)[0], 20) << "top-left quarter is not";
    EXPECT_LT(At(cx + 25, cy - 25)[0], 20) << "bottom-right quarter is not";

    const Rect box = price->GetComponent<RectTransform>()->GetScreenRect({static_cast<float>(width), static_cast<float>(height)});
    EXPECT_GT(LitIn(box), 200) << "the gem sprite";
    const uint8_t* mid = At(static_cast<int>(box.center().x), static_cast<int>(box.center().y));
    EXPECT_GT(mid[2], mid[0]) << "the gem is blue, not white text";
}

// A "+1" pop on the white track: yellow glyphs inside a dark rim that reaches past them on all four
// sides (the ring is centred on the glyphs); without an outline, nothing dark is drawn at all.
TEST_F(UiRenderTest, AnOutlineRimsTheGlyphsOnEverySide) {
    TextLabel* pop = nullptr;
    Build([&] {
        Transform& canvas = GameObject::Create("Overlay")->AddComponent<Canvas>()->transform();
        // Covers the whole 270 × 480 frame and is created before the label so that it lies beneath
        // it. On white, a dark pixel can come only from the rim.
        Element("track", canvas, {0.5f, 0.5f}, {1080, 1920})->gameObject().AddComponent<Image>();  // white
        pop = Element("feedback1", canvas, {0.5f, 0.5f}, {600, 300})->gameObject().AddComponent<TextLabel>();
        pop->text = "+1";
        pop->fontSize = 200;  // 50 pixels here
        pop->color = Color::FromBytes(255, 210, 63);
        pop->bold = true;
        pop->outlineColor = Color::FromBytes(27, 36, 64);
        pop->outlineWidth = 16;  // 4 pixels
    });
    // The bounds start inside out, so the first Add sets all four. With no pixel added they mean
    // nothing, which is why the counts are asserted before the bounds are compared.
    struct Extent {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
        void Add(int x, int y) {
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            ++count;
        }
    };
    auto measure = [&](Extent& yellow, Extent& dark) {
        Draw();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = At(x, y);
                // White fails the blue limit here, and a pixel blended halfway between glyph and
                // rim, about (141, 123, 63), falls into neither group, so soft edges do not blur
                // the two extents.
                if (p[0] > 220 && p[1] > 170 && p[2] < 110) yellow.Add(x, y);
                if (p[0] < 60 && p[1] < 70 && p[2] < 100) dark.Add(x, y);
            }
        }
    };
    Extent yellow, dark;
    measure(yellow, dark);
    ASSERT_GT(yellow.count, 150) << "the glyphs";
    ASSERT_GT(dark.count, yellow.count / 2) << "the rim";
    EXPECT_LE(dark.x0, yellow.x0 - 2) << "the rim reaches past the glyphs on the left";
    EXPECT_GE(dark.x1, yellow.x1 + 2) << "on the right";
    EXPECT_LE(dark.y0, yellow.y0 - 2) << "below";
    EXPECT_GE(dark.y1, yellow.y1 + 2) << "above";
    // Compares the reach on the left with that on the right: a 4-pixel rim shifted by 2 would
    // reach 6 and 2, a difference of 4, and fail.
    EXPECT_LE(std::abs((yellow.x0 - dark.x0) - (dark.x1 - yellow.x1)), 2) << "as far on both sides";

    pop->outlineColor = Color::clear();
    Extent plainYellow, none;
    measure(plainYellow, none);
    EXPECT_GT(plainYellow.count, 150);
    EXPECT_EQ(none.count, 0) << "no outline, no rim";
}

// The window's drawer paints its sprite atlas only after its first frame: that frame has the plain
// colours and the text but no sprite, and the next one has the sprite as well.
TEST_F(UiRenderTest, ASplashFirstDrawerShowsItsSpritesFromTheSecondFrame) {
    // SetUp has already started the drawer with its default timing, so it must be shut down before
    // Init can choose another.
    drawer.Shutdown();
    ASSERT_TRUE(drawer.Init(UiDrawer::AtlasTiming::AfterFirstFrame)) << drawer.error();
    Image* gem = nullptr;
    Build([&] {
        Transform& canvas = GameObject::Create("Loading")->AddComponent<Canvas>()->transform();
        Element("loadingYarn", canvas, {0.5f, 1}, {400, 400})->gameObject().AddComponent<Image>()->color = Color(1, 0, 0);
        gem = Element("gem", canvas, {0.5f, 0}, {400, 400})->gameObject().AddComponent<Image>();
        gem->sprite = "gem";
    });
    const Rect box = gem->GetComponent<RectTransform>()->GetScreenRect({static_cast<float>(width), static_cast<float>(height)});
    Draw();
    EXPECT_FALSE(drawer.atlasReady());
    EXPECT_GT(At(width / 2, height - 50)[0], 200) << "the plain red image";
    EXPECT_EQ(LitIn(box), 0) << "no sprite yet";
    // The atlas was not ready after the first draw, so it has to become ready within this call,
    // early enough for the sprites of the same frame.
    Draw();
    EXPECT_TRUE(drawer.atlasReady());
    EXPECT_GT(LitIn(box), 200) << "the gem";
    EXPECT_GT(At(width / 2, height - 50)[0], 200);
}

TEST_F(UiRenderTest, SteadyFramesAllocateNothing) {
    TextLabel* score = nullptr;
    Image* icon = nullptr;
    Build([&] {
        Transform& canvas = GameObject::Create("Gameplay")->AddComponent<Canvas>()->transform();
        for (int i = 0; i < 6; ++i) {
            auto* panel = Element("panel", canvas, {0.5f, 0.5f}, {600, 120})->gameObject().AddComponent<Image>();
            panel->cornerRadius = 30;
            panel->GetComponent<RectTransform>()->anchoredPosition = {0, -600.0f + 200.0f * static_cast<float>(i)};
            auto* label = Element("label", panel->transform(), {0.5f, 0.5f}, {600, 120})->gameObject().AddComponent<TextLabel>();
            label->text = "+" + std::to_string(10 * i) + "<size=34><sprite=0>\n等级 " + std::to_string(i);
            label->shadowColor = Color(0, 0, 0, 0.4f);
            label->outlineColor = Color(0, 0, 0, 0.8f);
            label->bold = i % 2 == 0;
        }
        score = Element("scoreText", canvas, {0.5f, 1}, {600, 100})->gameObject().AddComponent<TextLabel>();
        score->text = "0";
        icon = Element("FeverIcon", canvas, {0, 1}, {120, 120})->gameObject().AddComponent<Image>();
        icon->sprite = "fever";
        icon->fillMethod = FillMethod::Radial360;
    });
    auto frame = [&](int i) {
        // Overwrites one character, so the string never grows and the test adds no allocation of
        // its own. The text must already hold a character, which the "0" set above provides.
        score->text[0] = static_cast<char>('0' + i % 10);  // ten cached texts, changed in place
        // Fill and scale go on to values the warm-up never had, fill 0.24 to 0.82, so keeping
        // finished shapes by value would not be enough to pass.
        icon->fillAmount = static_cast<float>(i % 50) / 50.0f;
        score->GetComponent<RectTransform>()->transform().SetLocalScale({1.0f + 0.01f * static_cast<float>(i % 20), 1, 1});
        drawer.Draw(width, height);
        glFinish();
    };
    for (int i = 0; i < 12; ++i) frame(i);
    // Twelve frames have shown every digit from 0 to 9 at least once, so each score text has been
    // drawn before; the next 30 frames must cost nothing.
    const long before = AllocationCounter::Count();
    for (int i = 12; i < 42; ++i) frame(i);
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    // Guards against a pass in which nothing was drawn.
    EXPECT_GT(drawer.drawCalls(), 1);
}
