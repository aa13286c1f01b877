/*
 * Opens an SDL window, starts the GL renderer and repeats one pass until a quit, a screenshot or a
 * full bench run ends it. RunWindowed builds its work from lambdas that share its locals: `draw`
 * is lent to the main loop and notes that it ran, `pass` calls the game and falls back on `draw`,
 * and `finish` undoes the setup. MainLoop::Drive gets the last two. Start-up failures never reach
 * them and report through `fail`. DisplayAvailable stands apart and tells a caller beforehand
 * whether such a window can be had.
 */
#include "WindowRunner.h"
#include "GlRenderer.h"
#include "GlStateCache.h"
#include "Screenshot.h"
#include "Window.h"
#include "platform/time/MainLoop.h"
#include "platform/time/Time.h"
#include <GLES3/gl3.h>
#include <SDL.h>
#include <algorithm>
#include "platform/scene/Debug.h"
#include <fmt/format.h>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
class Clock {
public:
    Clock() : _frequency(static_cast<double>(SDL_GetPerformanceFrequency())) {}
    double Now() const { return static_cast<double>(SDL_GetPerformanceCounter()) / _frequency; }

private:
    double _frequency;
};

// Sleeps until `until` seconds of the clock: coarse sleep, then a short spin for the last millisecond.
void WaitUntil(const Clock& clock, double until) {
    for (;;) {
        const double left = until - clock.Now();
        if (left <= 0.0) return;
        // Rounds down to whole milliseconds and measures again: with 10.5 ms left it sleeps 9, and
        // the remaining 1.5 ms or so are spun away.
        if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
    }
}

// Nearest rank, without interpolation. Ten values at p = 0.95 give 0.95 * 9 + 0.5 = 9.05, so index
// 9, the largest. Sorts the caller's vector in place, so its frame order is lost.
double Percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5));
    return values[i];
}

void PrintBench(std::vector<double>& frameMs, std::vector<double>& drawMs, int width, int height) {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const double frameMedian = Percentile(frameMs, 0.5), frameP95 = Percentile(frameMs, 0.95);
    const double drawMedian = Percentile(drawMs, 0.5), drawP95 = Percentile(drawMs, 0.95);
    Debug::Print(fmt::format("bench: {} frames at {}x{} on {}: frame median {:.2f} ms, p95 {:.2f} ms; draw+swap median "
                             "{:.2f} ms, p95 {:.2f} ms",
                             frameMs.size(), width, height, renderer != nullptr ? renderer : "?", frameMedian, frameP95,
                             drawMedian, drawP95));
}
}  // namespace

int RunWindowed(const WindowRunOptions& options, const std::function<void(float)>& frame,
                const std::function<bool()>& quitRequested) {
    const bool bench = options.benchFrames > 0;
    WindowSettings settings;
    settings.title = options.title;
    settings.width = options.width;
    settings.height = options.height;
    settings.hidden = options.hidden;
    // A swap that waited for the display would make a bench run measure the refresh rate.
    settings.vsync = options.vsync && !bench;
    // `finish` does not run on these early exits, so `finished` has to be called here.
    auto fail = [&](const std::string& problem) {
        Debug::Problem(problem);
        if (options.finished) options.finished(1);
        return 1;
    };
    Window window;
    if (!window.Open(settings)) return fail(window.error());
    GlRenderer renderer;
    if (!renderer.Init()) return fail("the renderer could not start: " + renderer.error());

    const Clock clock;
    double drawSeconds = 0.0;
    bool drew = false;
    GlStateCache& gl = GlStateCache::Current();
    // Adds to drawSeconds instead of setting it, so several draws within one pass are all counted;
    // `pass` resets it.
    auto draw = [&] {
        const double start = clock.Now();
        const PlayArea& area = window.playArea();
        // glClear obeys the scissor test, so the test goes off to blacken the whole drawable, then
        // on again to keep the scene inside the play area.
        if (area.width != window.drawableWidth() || area.height != window.drawableHeight()) {
            // Bars around the play area, and nothing drawn into them.
            gl.SetEnabled(GL_SCISSOR_TEST, false);
            gl.Viewport(0, 0, window.drawableWidth(), window.drawableHeight());
            gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            gl.SetEnabled(GL_SCISSOR_TEST, true);
            gl.Scissor(area.x, area.y, area.width, area.height);
        }
        renderer.Render(area.width, area.height, area.x, area.y);
        if (options.drawOverlay) options.drawOverlay(area.width, area.height, area.x, area.y);
        gl.SetEnabled(GL_SCISSOR_TEST, false);
        drawSeconds += clock.Now() - start;
        drew = true;
    };
    // `draw` refers to locals of this function, so `finish` must take it back before they go.
    MainLoop::Get().SetRenderer(draw);

    std::vector<double> frameMs, drawMs;
    if (bench) {
        frameMs.reserve(static_cast<size_t>(options.benchFrames));
        drawMs.reserve(static_cast<size_t>(options.benchFrames));
    }
    // A page paces its frames to the display itself.
    const bool paced = !bench && options.fixedFrameTime <= 0.0f && !window.vsync() && !MainLoop::drivenByPage();
    const bool wantsShot = !options.screenshotPath.empty();
    // A player's window pauses without the focus; runs that measure or photograph never do.
    const bool pausable = !bench && !wantsShot && options.fixedFrameTime <= 0.0f;
    double handedOut = 0.0;  // seconds of frame time given to the game
    double last = clock.Now();
    int result = 0;
    // One pass of the window's loop; false once the loop is over.
    auto pass = [&]() -> bool {
        const double start = clock.Now();
        if (!window.PumpEvents() || (quitRequested && quitRequested())) return false;
        const double measured = start - last;
        last = start;
        const float dt = options.fixedFrameTime > 0.0f ? options.fixedFrameTime : static_cast<float>(measured);

        drew = false;
        drawSeconds = 0.0;
        if (pausable && window.paused()) {
            // The game waits; the window still shows it, and the time away is not handed to it.
            draw();
            window.Swap();
            // Holds a paused window to about twenty passes a second. A loop driven by the page is
            // not blocked.
            if (!MainLoop::drivenByPage()) SDL_Delay(50);
            last = clock.Now();
            return true;
        }
        frame(dt);
        // A frame that did not run the main loop still shows the scene.
        if (!drew) draw();
        handedOut += std::min(dt, Time::maximumDeltaTime());

        // The tolerance absorbs float rounding: fifty fixed frames of 0.02f add up to about
        // 0.99999998, which still counts as 1.0 and saves a 51st frame.
        if (wantsShot && handedOut >= options.screenshotAtSeconds - 1e-6) {
            std::string error;
            // Comes before the swap, after which the back buffer's contents are undefined.
            if (!Screenshot::Capture(options.screenshotPath, window.drawableWidth(), window.drawableHeight(), &error)) {
                Debug::Problem(error);
                result = 1;
            }
            return false;
        }
        const double swapStart = clock.Now();
        window.Swap();
        if (bench) {
            // With 2 ms of game work, 3 ms of drawing and a 1 ms swap, drawMs gets 4 and frameMs
            // about 6.
            drawMs.push_back((drawSeconds + clock.Now() - swapStart) * 1000.0);
            frameMs.push_back((clock.Now() - start) * 1000.0);
            if (static_cast<int>(frameMs.size()) >= options.benchFrames) return false;
        }
        if (paced) {
            // The deadline counts from the start of the pass, so work is part of the interval: at
            // 60 fps a pass that took 5 ms waits about 11.7 more. A late pass does not wait, and
            // the lost time is not made up.
            const int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : window.displayRefreshRate();
            WaitUntil(clock, start + 1.0 / static_cast<double>(fps));
        }
        return true;
    };
    // The order matters: the main loop lets go of `draw` before the renderer it uses shuts down,
    // and `finished` comes last, when `result` is settled.
    auto finish = [&] {
        if (bench) PrintBench(frameMs, drawMs, window.drawableWidth(), window.drawableHeight());
        MainLoop::Get().SetRenderer(nullptr);
        if (options.releaseOverlay) options.releaseOverlay();
        renderer.Shutdown();
        if (options.finished) options.finished(result);
    };
    MainLoop::Drive(pass, finish);
    return result;
}

bool DisplayAvailable(std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why != nullptr) *why = reason;
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL video could not start: ") + SDL_GetError());
    // Asked before SDL_QuitSubSystem, since SDL names no driver once video is down.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as not chosen.
    const bool chosen = asked != nullptr && asked[0] != '\0';
    const std::string name = driver != nullptr ? driver : "";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (name == "dummy") return fail("SDL's dummy video driver has no OpenGL");
    if (name == "offscreen" && !chosen) return fail("no display (SDL fell back to its offscreen driver)");
    if (name == "emscripten") return true;  // a page always has its canvas, and it holds one GL context only

    Window probe;
    WindowSettings settings;
    settings.hidden = true;
    settings.width = 16;
    settings.height = 16;
    settings.vsync = false;
    settings.feedsInput = false;
    // The driver's name alone does not prove that GL works, so a small hidden window is really
    // opened. `why` stays untouched on success.
    if (!probe.Open(settings)) return fail(probe.error());
    return true;
}
