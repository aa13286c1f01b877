// The UI drawn as the window draws it, in a hidden 540 × 960 window (SDL's offscreen driver, so no
// display is needed): the main menu with its outlined texts and without their outlines, to show what
// the rims cost a frame; and the sprite atlas's painting, the wait the window's first frame no longer
// has (the splash goes out first). Steady frames allocate nothing.
#include <benchmark/benchmark.h>

#include "content/CatalogueConfig.h"
#include "content/ProductIcons.h"
#include "content/UiLayout.h"
#include "frontend/UiDrawer.h"
#include "frontend/UiSpriteAtlas.h"
#include "frontend/Window.h"
#include "platform/scene/World.h"
#include "platform/ui/TextLabel.h"
#include "support/AllocationCounter.h"
#include <GLES3/gl3.h>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {
namespace fs = std::filesystem;

bool OpenWindow(Window& window) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings settings;
    settings.hidden = true;
    settings.vsync = false;
    return window.Open(settings);
}
}  // namespace

// range(0): 1 draws the texts' outlines as the layout has them, 0 draws the same menu without them.
static void BM_MainMenuUiFrame(benchmark::State& state) {
    Window window;
    if (!OpenWindow(window)) {
        state.SkipWithError("no GL ES 3 context");
        return;
    }
    World::Get().Reset();
    ContentProblems problems;
    const auto layout = UiLayout::LoadFile(fs::path(SKEIN_SOURCE_DIR) / "assets/ui/main_menu.json", problems);
    if (!layout) {
        state.SkipWithError("assets/ui/main_menu.json does not load");
        return;
    }
    World::Get().BeginBuild();
    layout->Build(nullptr);
    World::Get().EndBuild();
    std::vector<TextLabel*> labels;
    World::Get().FindObjectsOfType(labels, true);
    int outlined = 0;
    for (TextLabel* label : labels) {
        if (state.range(0) == 0) label->outlineColor = Color::clear();
        if (label->outlineColor.a > 0.0f) ++outlined;
    }
    UiDrawer drawer;
    if (!drawer.Init()) {
        state.SkipWithError("the UI drawer does not start");
        return;
    }
    const int w = window.drawableWidth(), h = window.drawableHeight();
    for (int i = 0; i < 3; ++i) drawer.Draw(w, h);  // warm: every line drawn once and cached
    glFinish();
    const long long before = AllocationCounter::Count();
    long long frames = 0;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        drawer.Draw(w, h);
        glFinish();
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(frames) : 0.0;
    state.counters["draw_calls"] = drawer.drawCalls();
    state.counters["outlined_labels"] = outlined;
    drawer.Shutdown();
    World::Get().Reset();
}
BENCHMARK(BM_MainMenuUiFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Painting the atlas with the shop's product pictures, as the game's first UI draw did before the window
// showed anything.
static void BM_SpriteAtlasPaint(benchmark::State& state) {
    ProductIcons::Install(CatalogueConfig::LoadFromFolder(fs::path(SKEIN_SOURCE_DIR) / "assets/config"));
    for (auto _ : state) {
        ProductIcons::Install(CatalogueConfig::LoadFromFolder(fs::path(SKEIN_SOURCE_DIR) / "assets/config"));
        UiSpriteAtlas atlas;
        benchmark::DoNotOptimize(atlas.pixels().data());
    }
}
BENCHMARK(BM_SpriteAtlasPaint)->Unit(benchmark::kMillisecond);
