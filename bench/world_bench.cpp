// The cost of the world round the track in a window frame: level 30 (a race, the "Race" theme's city of
// blocks) drawn at 540 x 960, once behind the main menu and once four seconds into the run, with the
// world's additions switched off ("plain": no scenery, no blob shadows, plain road and hazards) and on
// ("world"), and each addition alone. One iteration is one GlRenderer::Render of the frozen frame, ended
// with glFinish, so the figure is what the GL (llvmpipe here) takes to draw it; "min" is the fastest of ten
// repetitions, the least disturbed by other work on the machine. Needs a GL ES 3 context: offscreen SDL (no
// display needed) or a display. LP_NUM_THREADS=0 keeps llvmpipe on the calling thread.
#include "app/Bot.h"
#include "app/Game.h"
#include "flow/SaveKeys.h"
#include "frontend/GlRenderer.h"
#include "frontend/Window.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/store/PlayerPrefs.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 540, kHeight = 960;
constexpr int kLevel = 30;

enum Parts : int { kScenery = 1, kShadows = 2, kPatterns = 4, kAll = 7, kNoGround = 8 };

// One game and window for every benchmark of this program, frozen at the frame being drawn.
struct Stage {
    Window window;
    GlRenderer renderer;
    std::unique_ptr<Game> game;
    std::string error;
    int at = -1;  // 0 the main menu, 1 in the run
    std::vector<std::pair<Material*, int>> patterns;  // materials with a world pattern, and that pattern

    bool Open() {
        if (window.isOpen()) return error.empty();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings s;
        s.width = kWidth;
        s.height = kHeight;
        s.hidden = true;
        s.vsync = false;
        if (!window.Open(s)) return (error = window.error()), false;
        if (!renderer.Init()) return (error = renderer.error()), false;
        return true;
    }
    bool Reach(int where) {
        if (!Open()) return false;
        if (at == where) return true;
        if (game) game->Shutdown();
        const fs::path data = fs::temp_directory_path() / ("skein-world-bench-" + std::to_string(::getpid()));
        fs::remove_all(data);
        Options o;
        o.headless = true;
        o.dataDir = data.string();
        o.assetsDir = (fs::path(SKEIN_SOURCE_DIR) / "assets").string();
        game = std::make_unique<Game>(o);
        if (!game->Boot()) return (error = game->error()), false;
        for (int step = 0; step < 4; ++step) PlayerPrefs::SetInt("crimsonlantern_guid" + std::to_string(step), 1);
        PlayerPrefs::SetInt(SaveKeys::LEVEL, kLevel - 1);
        game->LoadFirstScene();
        for (int i = 0; i < 600 && !game->ReachedMainMenu(); ++i) game->Frame(kFrame);
        if (!game->ReachedMainMenu()) return (error = "the main menu was not reached"), false;
        if (where == 1) {
            Bot bot;
            for (int64_t f = 0; f < 60 * 4; ++f) {
                bot.Feed(f);
                game->Frame(kFrame);
            }
        }
        at = where;
        patterns.clear();
        for (Renderer* r : Renderer::all()) {
            Material* m = r->sharedMaterial().get();
            if (m != nullptr && m->GetInt("_Pattern") != 0) patterns.emplace_back(m, m->GetInt("_Pattern"));
        }
        renderer.Render(kWidth, kHeight);  // builds the scenery once, as a window's first frame does
        return true;
    }
    void Show(int parts) {
        for (const char* name : {"Race Environment"}) {
            GameObject* env = World::Get().Find(name);
            if (env == nullptr) env = FindInactive(name);
            if (env == nullptr) continue;
            env->SetActive((parts & kScenery) != 0);
            if (Transform* ground = env->transform().Find("Ground")) ground->gameObject().SetActive((parts & kNoGround) == 0);
        }
        for (BlobShadow* s : BlobShadow::all()) s->SetEnabled((parts & kShadows) != 0);
        for (auto& [m, pattern] : patterns) m->SetInt("_Pattern", (parts & kPatterns) != 0 ? pattern : 0);
    }
    static GameObject* FindInactive(const std::string& name) {
        for (Renderer* r : Renderer::all()) {
            Transform* t = &r->transform();
            while (t->parent() != nullptr) t = t->parent();
            if (t->gameObject().name == name) return &t->gameObject();
        }
        return nullptr;
    }
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

void BM_Draw(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.Reach(static_cast<int>(state.range(0)))) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    stage.Show(static_cast<int>(state.range(1)));
    stage.renderer.Render(kWidth, kHeight);
    glFinish();
    for (auto _ : state) {
        stage.renderer.Render(kWidth, kHeight);
        glFinish();
    }
    state.counters["draw_calls"] = stage.renderer.drawCalls();
    state.counters["shadows"] = stage.renderer.shadowsDrawn();
    stage.Show(kAll);
}
}  // namespace

// range(0): 0 behind the main menu, 1 in the run; range(1): the parts shown (1 scenery, 2 shadows, 4 patterns;
// 8 hides the scenery's ground, leaving its props).
BENCHMARK(BM_Draw)
    ->ArgNames({"in_run", "parts"})
    ->Args({0, 0})->Args({0, kScenery})->Args({0, kScenery | kNoGround})->Args({0, kShadows})->Args({0, kPatterns})->Args({0, kAll})
    ->Args({1, 0})->Args({1, kScenery})->Args({1, kScenery | kNoGround})->Args({1, kShadows})->Args({1, kPatterns})->Args({1, kAll})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2)
    ->Repetitions(10)
    // The machine may be busy: the fastest repetition is the closest to what the drawing itself costs.
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);
