#pragma once
#include "EngineHarness.h"
#include "frontend/Screenshot.h"
#include "frontend/Window.h"
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <vector>

// The GL driver is loaded when a window opens and unloaded when it closes. It keeps a few allocations
// to the end of the process (its caches, names it copied), which the leak checker reports; once the
// driver is unloaded the checker cannot even say whose they are. Keeping every library loaded now to
// the end of the run lets tests/lsan.supp name the driver's modules, and only those.
inline void KeepLoadedLibrariesUntilExit() {
    static bool kept = false;
    if (kept) return;
    kept = true;
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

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
        KeepLoadedLibrariesUntilExit();
        width = window.drawableWidth();
        height = window.drawableHeight();
    }
    void TearDown() override {
        window.Close();
        EngineTest::TearDown();
    }
    void ReadPixels() { Screenshot::ReadPixels(width, height, pixels); }
};
