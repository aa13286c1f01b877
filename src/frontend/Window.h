#pragma once
#include "PlayArea.h"
#include "platform/math/Vector3.h"
#include <SDL.h>
#include <cstdint>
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
// Escape, the back key and a gamepad's B are KeyCode::Escape, arrows, space and return their keys. A
// gamepad plays through the same pointer: its A button is a tap, the left stick or d-pad a sideways drag.
// The game is drawn in the window's play area (PlayArea): its size is the game's screen size
// (Input::SetScreenSize) and pointer positions are measured from its corner. F11 and Alt+Enter switch
// fullscreen; losing the focus or being minimised pauses the game until the window is back.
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
    // One event, as PumpEvents handles it (tests feed made-up events).
    void HandleEvent(const SDL_Event& e);
    // Moves the gamepad's drag by `dt` seconds of stick deflection (PumpEvents does, by the clock).
    void AdvancePad(float dt);
    void Swap();

    bool quitRequested() const { return _quitRequested; }
    int drawableWidth() const { return _drawableWidth; }    // pixels
    int drawableHeight() const { return _drawableHeight; }  // pixels
    const PlayArea& playArea() const { return _area; }
    // True while the window has lost the focus or is minimised: the game's frames wait.
    bool paused() const { return _paused; }
    bool fullscreen() const;
    // True when the swap waits for the display; false when vsync was refused or asked off.
    bool vsync() const { return _vsync; }
    // Frames per second of the display the window is on; 60 when the driver does not say.
    int displayRefreshRate() const;
    const char* videoDriver() const;
    const std::string& error() const { return _error; }
    SDL_Window* sdlWindow() const { return _window; }

    // Rumbles every connected gamepad for one haptic impulse of `milliseconds` (25 to 50: the longer,
    // the stronger; heavy impulses drive the low, strong motor). Nothing without a pad. In a browser
    // the phone vibrates for as long too, where the browser lets a page do that.
    static void Rumble(int milliseconds);

private:
    void RefreshDrawableSize();
    void ToggleFullscreen();
    void HandlePad(const SDL_Event& e);
    void ReleasePad();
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
    PlayArea _area;
    bool _paused = false;
    // The gamepad's share of the pointer: a drag that the stick or d-pad moves sideways, a tap on A.
    float _stickX = 0.0f;   // −1 … 1, the left stick past its dead zone
    int _dpadX = 0;         // −1, 0, 1
    bool _padButton = false;
    bool _padDown = false;  // the gamepad holds the pointer
    Vector2 _padPointer;
    uint64_t _padClock = 0;
    std::string _error;
};
