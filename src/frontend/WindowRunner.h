#pragma once
#include <functional>
#include <string>

// How the window front end runs the game.
struct WindowRunOptions {
    int width = 540;  // window size in screen units, portrait
    int height = 960;
    std::string title = "Skein";
    bool vsync = true;
    bool hidden = false;           // draw without showing the window (tests, screenshots in CI)
    float fixedFrameTime = 0.0f;   // seconds handed to each frame instead of the measured time; 0 = real
    std::string screenshotPath;    // when set: write this PNG of the frame at screenshotAtSeconds, then stop
    double screenshotAtSeconds = 0.0;  // seconds of frame time handed to the game (capped as the main loop caps it)
    int benchFrames = 0;           // when above 0: draw that many frames unpaced, print median and p95, then stop
    // Drawn over the scene each frame with the GL context current (the UI), given the play area in pixels
    // (its size, then its lower-left corner in the drawable).
    std::function<void(int width, int height, int x, int y)> drawOverlay;
    // Called once when the loop ends, with the GL context still current: frees what drawOverlay made.
    std::function<void()> releaseOverlay;
    // Called once at the end, with what RunWindowed returns: after the loop has ended and the renderer is
    // gone, or when no window or renderer could be had. The place for the caller's own ending, which in a
    // browser comes after the page's last frame.
    std::function<void(int result)> finished;
};

// Opens the window and runs the loop until the window closes, `quitRequested` says so, or a screenshot
// or bench run is done. Each loop: events into Input, `frame(realDt)` (the game runs MainLoop::Frame
// there, which draws the scene through the renderer installed with MainLoop::SetRenderer), swap.
// Real Δt is measured with SDL's performance counter. Without vsync the loop paces itself to
// Application::targetFrameRate, or to the display's rate when that is −1; fixed-frame and bench runs
// are never paced. Returns 0, or 1 with the reason on stderr when no window or no GL could be had or
// the screenshot could not be written. In a browser the page drives the loop (MainLoop::Drive) and
// RunWindowed does not return: `finished` ends the run there.
int RunWindowed(const WindowRunOptions& options, const std::function<void(float realDt)>& frame,
                const std::function<bool()>& quitRequested);

// True when an OpenGL ES 3 window can be created on a display someone sees (X11, Wayland, …), or on
// the driver named by SDL_VIDEODRIVER (offscreen included). SDL falling back to its offscreen driver
// by itself does not count: that is a machine without a display. `why` gets the reason when false.
bool DisplayAvailable(std::string* why = nullptr);
