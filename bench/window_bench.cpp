// The window's frame at 540 × 960 pixels on this machine's GL (Mesa's llvmpipe where there is no GPU):
// the game's frame with the scene and the UI drawn where the main loop draws them, then a glFinish, so
// the time includes the rasteriser's work and not only the calls that queue it. Measured on the main
// menu (the menu's runner, its tweens and the whole menu UI) and five seconds into level 30 (a race:
// the runner, the opponent, the HUD), with the bot playing.
//
// Counters per measured frame: median_ms and p95_ms of the whole frame, draw_ms (median of the
// drawing alone, finish included), finish_ms (the mean wait for the rasteriser after the calls are
// made: the rest of draw_ms is the calls, vertex shading and binning on this thread), cpu_ms (the mean CPU time of all the process's threads, Mesa's
// rasteriser threads included: the work, whatever else the machine runs), main_cpu_ms (of that, the
// benchmark's own thread: the game's frame, the GL calls, Mesa's vertex work and binning), draw_calls, mesh_uploads, index_uploads, gl_state_calls and uniform_calls
// (what the state cache and the programs passed on to GL), ui_text_renders (UI text lines drawn anew and
// uploaded: the text cache's misses). BM_*Still draws the same frame again without stepping
// the game: two identical frames, the steady cost of the renderer alone.
//
// The window is SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise (run under `xvfb-run -a`
// with SDL_VIDEODRIVER=x11 to include the copy a real window makes). Mesa's own thread count is left as
// a player's desktop has it; the label names the GL renderer and LP_NUM_THREADS when it is set.
// With SKEIN_BENCH_PNG=DIR each benchmark first writes the frame it starts from to DIR/<name>.png, to
// look at what is measured.
#include "app/Bot.h"
#include "app/Game.h"
#include "character/StringCharacter.h"
#include "flow/SaveKeys.h"
#include "frontend/GlRenderer.h"
#include "frontend/GlStateCache.h"
#include "frontend/Screenshot.h"
#include "frontend/UiDrawer.h"
#include "frontend/Window.h"
#include "platform/scene/World.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/time/MainLoop.h"
#include "ui/UIManager.h"
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 540;
constexpr int kHeight = 960;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// CPU seconds of every thread of the process: the rasteriser's threads too. Unlike the clock on the
// wall, it hardly changes with how busy the rest of the machine is.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds of the calling thread alone: the game, the GL calls, and Mesa's vertex work and binning.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

// A game drawn into a hidden 540 × 960 window, as the window front end draws it.
class WindowedGame {
public:
    bool Open(benchmark::State& state) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.hidden = true;
        settings.vsync = false;
        settings.resizable = false;
        if (!_window.Open(settings)) return Fail(state, "no GL ES 3 window: " + _window.error());
        if (!_renderer.Init()) return Fail(state, "the renderer could not start: " + _renderer.error());
        if (!_ui.Init()) return Fail(state, "the UI drawer could not start: " + _ui.error());
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const char* threads = std::getenv("LP_NUM_THREADS");
        _label = std::string(renderer != nullptr ? renderer : "?") + (threads != nullptr ? std::string(", LP_NUM_THREADS=") + threads : "");
        MainLoop::Get().SetRenderer([this] { Draw(); });
        return true;
    }

    // Boots a fresh game (windowed, so meshes that only drawing reads update in the frame) to the main
    // menu, with saved LEVEL set so that the next run is `level`.
    bool Boot(benchmark::State& state, int level) {
        Options o;
        o.headless = false;
        o.dataDir = (fs::temp_directory_path() / "skein-window-bench").string();
        o.assetsDir = (fs::path(SKEIN_SOURCE_DIR) / "assets").string();
        fs::remove_all(o.dataDir);
        _game = std::make_unique<Game>(o);
        if (!_game->Boot()) return Fail(state, _game->error());
        PlayerPrefs::SetInt(SaveKeys::LEVEL, level - 1);
        for (int step = 0; step < 4; ++step) PlayerPrefs::SetInt("crimsonlantern_guid" + std::to_string(step), 1);
        _game->LoadFirstScene();
        for (int i = 0; i < 600 && !_game->ReachedMainMenu(); ++i) Step();
        if (!_game->ReachedMainMenu()) return Fail(state, "the main menu was not reached");
        return true;
    }

    // One frame of the game; the main loop draws it. The bot plays when `bot` is set.
    void Step(Bot* bot = nullptr) {
        if (bot != nullptr) bot->Feed(_frame);
        ++_frame;
        _game->Frame(kFrame);
        Finish();
    }
    // The frame the game last made, drawn again.
    void Redraw() {
        Draw();
        Finish();
    }

    // Measures one frame per iteration; `step` false draws the same frame again each time.
    void Measure(benchmark::State& state, Bot* bot, bool step, const char* picture) {
        SavePicture(picture);
        std::vector<double> frames, draws;
        frames.reserve(static_cast<size_t>(state.max_iterations));
        draws.reserve(static_cast<size_t>(state.max_iterations));
        const uint64_t uploads0 = _renderer.meshes().uploads(), indexUploads0 = _renderer.meshes().indexUploads();
        const GlStateCache& gl = GlStateCache::Current();
        const uint64_t stateCalls0 = gl.calls(), uniformCalls0 = gl.uniformCalls();
        int64_t drawCalls = 0;
        _finishSeconds = 0.0;
        const uint64_t texts0 = _ui.text().rendersSoFar();
        const double cpu0 = ProcessCpuSeconds(), thread0 = ThreadCpuSeconds();
        for (auto _ : state) {
            _drawSeconds = 0.0;
            const auto t0 = Clock::now();
            if (step) {
                Step(bot);
            } else {
                Redraw();
            }
            const double seconds = Seconds(t0, Clock::now());
            frames.push_back(seconds * 1e3);
            draws.push_back(_drawSeconds * 1e3);
            drawCalls += _renderer.drawCalls() + _ui.drawCalls();
            state.SetIterationTime(seconds);
        }
        const double cpu = ProcessCpuSeconds() - cpu0, thread = ThreadCpuSeconds() - thread0;
        const auto n = static_cast<double>(std::max<size_t>(frames.size(), 1));
        state.counters["cpu_ms"] = cpu * 1e3 / n;
        state.counters["main_cpu_ms"] = thread * 1e3 / n;
        state.counters["ui_text_renders"] = static_cast<double>(_ui.text().rendersSoFar() - texts0) / n;
        state.counters["median_ms"] = Percentile(frames, 0.5);
        state.counters["p95_ms"] = Percentile(frames, 0.95);
        state.counters["draw_ms"] = Percentile(draws, 0.5);
        state.counters["draw_calls"] = static_cast<double>(drawCalls) / n;
        state.counters["mesh_uploads"] = static_cast<double>(_renderer.meshes().uploads() - uploads0) / n;
        state.counters["index_uploads"] = static_cast<double>(_renderer.meshes().indexUploads() - indexUploads0) / n;
        state.counters["gl_state_calls"] = static_cast<double>(gl.calls() - stateCalls0) / n;
        state.counters["uniform_calls"] = static_cast<double>(gl.uniformCalls() - uniformCalls0) / n;
        state.counters["finish_ms"] = _finishSeconds * 1e3 / n;
        state.SetLabel(_label);
    }

    void Close() {
        MainLoop::Get().SetRenderer(nullptr);
        if (_game) _game->Shutdown();
        _game.reset();
        _ui.Shutdown();
        _renderer.Shutdown();
        _window.Close();
    }
    ~WindowedGame() { Close(); }

private:
    // The frame the game last made, drawn once more and written out when SKEIN_BENCH_PNG names a folder.
    void SavePicture(const std::string& name) {
        const char* dir = std::getenv("SKEIN_BENCH_PNG");
        if (dir == nullptr || *dir == '\0') return;
        Draw();
        std::string error;
        if (!Screenshot::Capture((fs::path(dir) / (name + ".png")).string(), kWidth, kHeight, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
        }
        Finish();
    }
    bool Fail(benchmark::State& state, const std::string& why) {
        state.SkipWithError(why.c_str());
        return false;
    }
    void Draw() {
        const auto t0 = Clock::now();
        const int w = _window.drawableWidth(), h = _window.drawableHeight();
        _renderer.Render(w, h);
        _ui.Draw(w, h);
        _drawSeconds += Seconds(t0, Clock::now());
    }
    // What the swap of a real window waits for: every pixel of the frame drawn.
    void Finish() {
        const auto t0 = Clock::now();
        _window.Swap();
        glFinish();
        const double seconds = Seconds(t0, Clock::now());
        _drawSeconds += seconds;
        _finishSeconds += seconds;
    }

    Window _window;
    GlRenderer _renderer;
    UiDrawer _ui;
    std::unique_ptr<Game> _game;
    std::string _label;
    int64_t _frame = 0;
    double _drawSeconds = 0.0;
    double _finishSeconds = 0.0;  // of the measured frames: the swap and the wait for the rasteriser
};

// The main menu a second after it shows: the menu's runner idles and its buttons pulse.
void MainMenu(benchmark::State& state, bool step) {
    WindowedGame game;
    if (!game.Open(state) || !game.Boot(state, 1)) return;
    for (int i = 0; i < 60; ++i) game.Step();
    game.Measure(state, nullptr, step, step ? "MainMenuFrame" : "MainMenuStill");
}

// Level 30 five seconds into the run, the bot steering.
void Level30(benchmark::State& state, bool step) {
    WindowedGame game;
    if (!game.Open(state) || !game.Boot(state, 30)) return;
    Bot bot;
    for (int i = 0; i < 300; ++i) game.Step(&bot);
    const auto* runner = World::Get().FindObjectOfType<StringCharacter>();
    if (runner == nullptr || !runner->isPlaying) {
        state.SkipWithError("the run of level 30 did not start");
        return;
    }
    game.Measure(state, &bot, step, step ? "Level30Frame" : "Level30Still");
}

void BM_MainMenuFrame(benchmark::State& state) { MainMenu(state, true); }
void BM_MainMenuStill(benchmark::State& state) { MainMenu(state, false); }
void BM_Level30Frame(benchmark::State& state) { Level30(state, true); }
void BM_Level30Still(benchmark::State& state) { Level30(state, false); }
}  // namespace

BENCHMARK(BM_MainMenuFrame)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuStill)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level30Frame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level30Still)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
