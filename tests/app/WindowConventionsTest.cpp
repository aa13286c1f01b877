/*
 * Checks how window shapes, focus changes and a gamepad reach the game. The first test asks
 * PlayArea::Fit for plain numbers and needs no window; the fixture's tests feed hand-made SDL
 * events straight to the window and read the outcome from its paused flag, the store or Input.
 * Pointer begins a new Input frame before it reads, which is how the later gamepad checks see an
 * event's effect.
 */
#include "frontend/PlayArea.h"
#include "platform/input/Input.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "support/OffscreenHarness.h"
#include <gtest/gtest.h>

namespace {

// The game's portrait shape in any window: the largest 9:16 rectangle, centred, bars elsewhere.
TEST(PlayAreaTest, FitsThePortraitShapeInAnyWindow) {
    // Sizes are cut to whole pixels and the rest is split: at 1920 × 1080 the width is 1080 × 9 /
    // 16 = 607.5, so 607, and x is (1920 − 607) / 2 = 656. One spare row, as in 1921, joins the
    // area and leaves no bar.
    struct Case {
        const char* what;
        int w, h;
        PlayArea area;
    } cases[] = {
        {"the game's own shape", 540, 960, {0, 0, 540, 960}},
        {"within a pixel of it", 1080, 1921, {0, 0, 1080, 1921}},
        {"landscape: bars left and right", 1920, 1080, {656, 0, 607, 1080}},
        {"square", 1000, 1000, {219, 0, 562, 1000}},
        {"very tall: bars above and below", 600, 1600, {0, 267, 600, 1066}},
        {"one pixel", 1, 1, {0, 0, 1, 1}},
        {"nothing to draw in", 0, 500, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlayArea::Fit(c.w, c.h), c.area);
        const PlayArea a = PlayArea::Fit(c.w, c.h);
        EXPECT_LE(a.x + a.width, c.w);
        EXPECT_LE(a.y + a.height, c.h);
    }
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event PadButton(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
}

SDL_Event PadStick(Sint16 x) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = x;
    return e;
}

class WindowConventionsTest : public OffscreenTest {
protected:
    MemoryStore store;
    void SetUp() override {
        OffscreenTest::SetUp();
        PlayerPrefs::Use(&store);
        OpenWindow(540, 960);
    }
    void TearDown() override {
        // Goes first, so that anything saved while the window closes still lands in the memory
        // store; PlayerPrefs must then let go of the store before the fixture destroys it.
        OffscreenTest::TearDown();
        PlayerPrefs::Use(nullptr);
    }
    static Vector3 Pointer() {
        Input::BeginFrame();
        return Input::mousePosition();
    }
};

TEST_F(WindowConventionsTest, LosingTheFocusPausesAndCommitsAndComingBackResumes) {
    if (IsSkipped()) return;
    PlayerPrefs::SetInt("LEVEL", 7);
    ASSERT_FALSE(window.paused());
    window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(window.paused());
    EXPECT_EQ(store.GetInt("LEVEL", 0), 7) << "what the player has is committed the moment the window goes";
    window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(window.paused());
    window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(window.paused());
    window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(window.paused());
}

// A gamepad plays through the pointer the bot and a finger use: A is a tap, the stick a sideways drag.
TEST_F(WindowConventionsTest, AGamepadTapsAndDragsThroughThePointer) {
    if (IsSkipped()) return;
    const float w = static_cast<float>(window.playArea().width);
    window.HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_A, true));
    // The press may count at once or only from the next frame; Pointer runs, and begins that
    // frame, just when the first half is false.
    EXPECT_TRUE(Input::GetMouseButtonDown(0) || Pointer().x > 0.0f);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, w * 0.5f);
    window.HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_A, false));
    Pointer();
    EXPECT_FALSE(Input::GetMouseButton(0)) << "releasing A lifts the finger";

    // Full stick right: a held drag that moves right as time passes and stops at the edge.
    window.HandleEvent(PadStick(32767));
    // The drag moves by the seconds passed in here, so the test needs no real time.
    window.AdvancePad(0.3f);
    const float moved = Pointer().x;
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_GT(moved, w * 0.5f);
    window.AdvancePad(10.0f);
    EXPECT_FLOAT_EQ(Pointer().x, w);
    // Inside the dead zone the drag ends; the d-pad drags the other way from the middle again.
    window.HandleEvent(PadStick(2000));
    // The comma runs Pointer first for its new frame, drops the position and then reads the
    // button. 2000 is about 6% of full deflection.
    EXPECT_FALSE((Pointer(), Input::GetMouseButton(0)));
    window.HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    window.AdvancePad(0.3f);
    EXPECT_LT(Pointer().x, w * 0.5f);
    window.HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false));
    EXPECT_FALSE((Pointer(), Input::GetMouseButton(0)));
}

TEST_F(WindowConventionsTest, TheGameScreenIsThePlayArea) {
    if (IsSkipped()) return;
    // Compared in drawable pixels, which on a dense display can outnumber the window's own units.
    EXPECT_EQ(window.playArea(), PlayArea::Fit(window.drawableWidth(), window.drawableHeight()));
    EXPECT_EQ(Input::screenSize(), Vector2(static_cast<float>(window.playArea().width), static_cast<float>(window.playArea().height)));
}

}  // namespace
