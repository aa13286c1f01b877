#pragma once
#include "platform/math/Vector3.h"
#include <SDL.h>
#include <string>

// What a window is opened with. Sizes are in screen units; on a high-DPI screen the drawable is larger.
struct WindowSettings {
    std::string title = "Skein";
    int width = 540;   // portrait, as the game is played on a phone
    int height = 960;
    bool resizable = true;
    bool hidden = false;  // tests and probes draw into a window nobody sees
    bool vsync = true;
    bool feedsInput = true;  // false for a probe window: Input keeps the game's screen size and pointer
};

// The game's one SDL window with its OpenGL ES 3.0 context. Events are pumped into Input: the mouse
// drag is the first touch, real touch events feed the same pointer (the first finger down owns it),
// Escape and the back key are KeyCode::Escape, arrows, space and return their keys. The drawable size
// in pixels goes to Input::SetScreenSize whenever it changes.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its context current. False with `error()` set when SDL video, the
    // window or an ES 3 context cannot be had.
    bool Open(const WindowSettings& settings);
    void Close();
    bool isOpen() const { return _context != nullptr; }

    // Feeds every pending event to Input. Returns false once the window was asked to close.
    bool PumpEvents();
    void Swap();

    bool quitRequested() const { return _quitRequested; }
    int drawableWidth() const { return _drawableWidth; }    // pixels
    int drawableHeight() const { return _drawableHeight; }  // pixels
    // True when the swap waits for the display; false when vsync was refused or asked off.
    bool vsync() const { return _vsync; }
    // Frames per second of the display the window is on; 60 when the driver does not say.
    int displayRefreshRate() const;
    const char* videoDriver() const;
    const std::string& error() const { return _error; }
    SDL_Window* sdlWindow() const { return _window; }

    // Rumbles every connected gamepad for one haptic impulse of `milliseconds` (25 to 50: the longer,
    // the stronger; heavy impulses drive the low, strong motor). Nothing without a pad.
    static void Rumble(int milliseconds);

private:
    void HandleEvent(const SDL_Event& e);
    void RefreshDrawableSize();
    Vector2 WindowToPixels(float x, float y) const;  // window units, origin top-left → pixels, bottom-left

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _videoStarted = false;
    bool _padsStarted = false;  // gamepads: their B button is the back key
    bool _quitRequested = false;
    bool _vsync = false;
    bool _feedsInput = true;
    int _drawableWidth = 0;
    int _drawableHeight = 0;
    bool _mouseDown = false;
    SDL_FingerID _finger = 0;  // the finger that owns the pointer
    bool _fingerDown = false;
    std::string _error;
};
