#pragma once
#include "EngineHarness.h"
#include "frontend/Screenshot.h"
#include "frontend/Window.h"
#include <cstdint>
#include <cstdlib>
#include <vector>

// A fresh engine and a hidden GL ES 3 window, for tests that draw or read window events. The window is
// offscreen (no display needed; a video driver the caller chose wins). A fixture calls OpenWindow() in
// its SetUp and returns when IsSkipped(): the test skips on a machine without a GL ES 3 context.
class OffscreenTest : public EngineTest {
protected:
    Window window;
    int width = 0, height = 0;    // the drawable size in pixels
    std::vector<uint8_t> pixels;  // RGBA, top row first, after ReadPixels()

    // `feedsInput` false for a probe window that leaves Input's screen size and pointer alone.
    void OpenWindow(int w, int h, bool feedsInput = true) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings settings;
        settings.width = w;
        settings.height = h;
        settings.hidden = true;
        settings.vsync = false;
        settings.feedsInput = feedsInput;
        if (!window.Open(settings)) GTEST_SKIP() << "no GL ES 3 context: " << window.error();
        width = window.drawableWidth();
        height = window.drawableHeight();
    }
    void TearDown() override {
        window.Close();
        EngineTest::TearDown();
    }
    void ReadPixels() { Screenshot::ReadPixels(width, height, pixels); }
};
