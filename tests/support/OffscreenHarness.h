#pragma once
#include "EngineHarness.h"
#include "frontend/Screenshot.h"
#include "frontend/Window.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <link.h>
#include <string>
#include <system_error>
#include <unistd.h>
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

// Where the tests' frames go, as `name` in one folder: $SKEIN_TEST_IMAGES when set, else the build
// tree's test-images folder (set by CMake), else, when neither can be made, a temporary folder of this
// process's own. Frames never go to the shared temporary folder itself, where parallel runs and other
// users would overwrite each other's.
inline std::filesystem::path TestImagePath(const std::string& name) {
    namespace fs = std::filesystem;
    static const fs::path folder = [] {
        std::vector<fs::path> choices;
        if (const char* set = std::getenv("SKEIN_TEST_IMAGES"); set != nullptr && set[0] != '\0') choices.emplace_back(set);
#ifdef SKEIN_TEST_IMAGE_DIR
        choices.emplace_back(SKEIN_TEST_IMAGE_DIR);
#endif
        std::error_code ec;
        choices.push_back(fs::temp_directory_path(ec) / ("skein-test-images-" + std::to_string(::getpid())));
        for (const fs::path& choice : choices) {
            fs::create_directories(choice, ec);
            if (fs::is_directory(choice, ec)) return choice;
        }
        return fs::path(".");
    }();
    return folder / name;
}

// Writes RGBA rows (top row first) as a PNG named `name` into the test image folder, and prints where
// it went.
inline void SaveImage(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba) {
    const std::string path = TestImagePath(name).string();
    std::string error;
    EXPECT_TRUE(Screenshot::WritePng(path, width, height, rgba, &error)) << error;
    std::printf("[  IMAGE   ] %s\n", path.c_str());
    std::fflush(stdout);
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
    // Writes what is on screen as a PNG named `name` into the test image folder, and says where.
    void SaveFrame(const std::string& name) const {
        std::vector<uint8_t> frame;
        Screenshot::ReadPixels(width, height, frame);
        SaveImage(name, width, height, frame);
    }
};
