/*
 * Checks the pixel rectangles that RectTransform and Canvas produce on the fixture's 540 × 960
 * screen, against values worked out by hand. The tests build a small hierarchy inside Build and
 * read screenRect, GetPlacement or position afterwards. Offsets and sizes go in as canvas units
 * and come out as pixels, so the canvas factor of 0.5 and the parents' scales are part of the
 * expected numbers.
 */
#include "UIFixture.h"
#include <cmath>

namespace {
class RectTransformTest : public UITest {};

void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}
}  // namespace

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceElementsOnTheScreen) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, pos, size;
        Rect expected;  // pixels from the bottom-left on 540 × 960
    };
    // For the top-edge case the anchor is (270, 960) in pixels; the offset of -100 units lowers
    // the pivot to (270, 910), and 400 × 120 units become 200 × 60 pixels hanging below it, hence
    // {170, 850, 200, 60}. In the last case the anchors span x 270 to 540 and pivot x = 1 measures
    // from the right one: 540 - 5 = 535, less the width of 270, gives 265.
    const Case cases[] = {
        {"pinned to the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
        {"hanging from the top edge", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100}, {400, 120}, {170, 850, 200, 60}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {10, 10, 520, 940}},
        {"a bar across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 860, 540, 100}},
        {"bottom-left corner, pivot at its own corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 100}, {10, 15, 50, 50}},
        {"right half, pivot off the anchors' middle", {0.5f, 0}, {1, 1}, {1, 0}, {-10, 0}, {0, 0}, {265, 0, 270, 960}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = nullptr;
        Build([&] {
            Canvas* canvas = MakeCanvas("Canvas");
            rt = MakeRect(c.name, canvas->transform(), c.pos, c.size);
            rt->anchorMin = c.anchorMin;
            rt->anchorMax = c.anchorMax;
            rt->pivot = c.pivot;
        });
        ExpectRect(rt->screenRect(), c.expected, c.name);
        // Drops this case's canvas before the next is built, so rt must not be used after this.
        // Later cases still expect 540 × 960, so they rely on the screen size outliving the reset.
        ResetEngine();
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsRectangleAndScale) {
    RectTransform *parent = nullptr, *corner = nullptr, *fill = nullptr;
    GameObject* plain = nullptr;
    Build([&] {
        Canvas* canvas = MakeCanvas("Canvas");
        parent = MakeRect("Panel", canvas->transform(), {0, 0}, {200, 200});
        parent->transform().SetLocalScale({2, 2, 1});  // about its pivot, the centre
        corner = MakeRect("Corner", parent->transform(), {0, 0}, {50, 50});
        corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
        plain = GameObject::Create("Group", &parent->transform());  // no RectTransform: covers the panel
        fill = MakeRect("Fill", plain->transform(), {0, 0}, {0, 0});
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
    });
    // 200 units are 100 pixels, doubled to 200 about (270, 480), so the panel spans 170 to 370 and
    // 380 to 580. The corner's anchors and pivot sit on (370, 580), and its 50 units times 0.5
    // times 2 reach 50 pixels back from there.
    ExpectRect(parent->screenRect(), {170, 380, 200, 200}, "the panel doubled about its centre");
    ExpectRect(corner->screenRect(), {320, 530, 50, 50}, "the corner, doubled with it");
    ExpectRect(RectTransform::PlacementOf(*plain, Input::screenSize()).rect, parent->screenRect(), "a plain object");
    ExpectRect(fill->screenRect(), parent->screenRect(), "stretched over the plain object");
    EXPECT_NEAR(corner->GetPlacement(Input::screenSize()).scale.x, 1.0f, 1e-6f) << "0.5 canvas × 2 panel";
}

TEST_F(RectTransformTest, CanvasScalesTheReferenceResolutionByWidthHeightOrBoth) {
    struct Case {
        Vector2 screen;
        float match;
        float factor;
    };
    // A screen of 1080 × 2340 has a width factor of 1 and a height factor of 1.21875. Halfway in
    // log space is their geometric mean, about 1.104; a plain average would give 1.109 and fail
    // the tolerance.
    const Case cases[] = {
        {{540, 960}, 0.0f, 0.5f},           // same aspect: every match agrees
        {{540, 960}, 1.0f, 0.5f},
        {{1080, 2340}, 0.0f, 1.0f},         // a taller phone by the width: the sides stay put
        {{1080, 2340}, 1.0f, 2340.0f / 1920.0f},
        {{1080, 2340}, 0.5f, std::sqrt(2340.0f / 1920.0f)},  // blended in log space
    };
    Canvas* canvas = nullptr;
    Build([&] { canvas = MakeCanvas("Canvas"); });
    for (const Case& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(c.screen), c.factor, 1e-5f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // The canvas itself always covers the screen.
    Rect whole = canvas->RootPlacement({1080, 2340}).rect;
    ExpectRect(whole, {0, 0, 1080, 2340}, "canvas rectangle");
}

TEST_F(RectTransformTest, SetPositionPutsThePivotOnAScreenPoint) {
    RectTransform *gem = nullptr, *panel = nullptr;
    Build([&] {
        Canvas* canvas = MakeCanvas("Canvas");
        panel = MakeRect("Panel", canvas->transform(), {100, -300}, {400, 400});
        panel->transform().SetLocalScale({1.5f, 1.5f, 1});
        gem = MakeRect("Gem", panel->transform(), {0, 0}, {60, 60});
        gem->anchorMin = gem->anchorMax = {0, 1};
    });
    // The panel's top-left corner, the gem's anchor, is at (170, 480) in pixels. The target is
    // (-47, -24) from it, and one panel unit is 0.5 × 1.5 = 0.75 pixels, so SetPosition has to
    // undo anchor, canvas factor and panel scale to reach an offset of about (-62.7, -32).
    const Vector2 target{123, 456};
    gem->SetPosition(target);
    EXPECT_NEAR(gem->position().x, target.x, 1e-3f);
    EXPECT_NEAR(gem->position().y, target.y, 1e-3f);
    const Rect r = gem->screenRect();
    EXPECT_NEAR(r.center().x, target.x, 1e-3f) << "the centred pivot is the rectangle's centre";
    EXPECT_NEAR(r.width, 60 * 0.5f * 1.5f, 1e-3f);
}
