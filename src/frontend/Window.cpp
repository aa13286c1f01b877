/*
 * Runs one SDL window and its GL context, and turns SDL events into the key and pointer calls that
 * Input receives. Open builds video, window and context in that order and Close undoes whatever
 * was reached. PumpEvents drains the queue through HandleEvent, then moves the gamepad's drag by
 * the time since the last pump. Mouse, first finger and gamepad share one pointer through the
 * _mouseDown, _fingerDown and _padDown flags, so each path checks the others before feeding.
 * Positions depend on the drawable size and play area, which RefreshDrawableSize updates together.
 */
#include "Window.h"
#include "GlStateCache.h"
#include <algorithm>
#include "platform/input/Input.h"
#include "platform/store/AutoSave.h"
#include <cstring>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {
// Keys without a mapping become None, which HandleEvent drops instead of feeding.
KeyCode KeyFor(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back key (a gamepad's B too, below)
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    default: return KeyCode::None;
    }
}
}  // namespace

Window::~Window() { Close(); }

// Closing first makes a second Open start from nothing. Every later failure stores its message and
// calls Close, which leaves _error alone, so the caller can still read it.
bool Window::Open(const WindowSettings& settings) {
    Close();
    _error.clear();
    _quitRequested = false;
    _feedsInput = settings.feedsInput;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        _error = std::string("SDL video could not start: ") + SDL_GetError();
        return false;
    }
    // Set before anything else can fail, so that Close pairs this start with exactly one
    // SDL_QuitSubSystem.
    _videoStarted = true;
    // Without gamepad support the window still works; only the pad's back button is missing.
    _padsStarted = settings.feedsInput && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings.width, settings.height, flags);
    if (_window == nullptr) {
        // The SDL error is copied before Close, whose own SDL calls could replace it.
        _error = std::string("the window could not be created: ") + SDL_GetError();
        Close();
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (_context == nullptr) {
        _error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
    GlStateCache::Current().Forget();  // a new context: nothing set yet
    // The offscreen driver accepts a swap interval but its swaps never wait for anything.
    const bool swapsWait = std::strcmp(videoDriver(), "offscreen") != 0;
    // The interval is requested even on the offscreen driver; _vsync becomes true only if it was
    // wanted, accepted and the driver's swaps really wait.
    _vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0 && swapsWait;
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    RefreshDrawableSize();
    return true;
}

// Works from any half-opened state and may be called repeatedly, since each part is checked and
// then cleared. The context goes before its window, and the window before the video subsystem it
// lives in.
void Window::Close() {
    if (_context != nullptr) {
        SDL_GL_DeleteContext(_context);
        _context = nullptr;
        GlStateCache::Current().Forget();
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (_padsStarted) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);  // closes the pads opened below
        _padsStarted = false;
    }
    if (_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _videoStarted = false;
    }
    _mouseDown = _fingerDown = false;
    _padDown = _padButton = false;
    _stickX = 0.0f;
    _dpadX = 0;
    _paused = false;
}

bool Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // The events come first, so the drag moves with the newest stick and d-pad state.
    const uint64_t now = SDL_GetPerformanceCounter();
    // The first pump has no earlier reading and only records the time. The division is done in
    // double because a raw counter value can exceed what a float holds exactly.
    if (_padClock != 0) AdvancePad(static_cast<float>(static_cast<double>(now - _padClock) / static_cast<double>(SDL_GetPerformanceFrequency())));
    _padClock = now;
    return !_quitRequested;
}

bool Window::fullscreen() const {
    // SDL's desktop fullscreen mask contains the plain fullscreen bit too, so either mode counts.
    return _window != nullptr && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::ToggleFullscreen() {
    if (_window == nullptr) return;
    SDL_SetWindowFullscreen(_window, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Measured at once, so the play area need not wait for the size event.
    RefreshDrawableSize();
}

// A sideways drag across the play area takes this long at full stick: about as quick as a thumb.
constexpr float kPadDragSecondsPerWidth = 1.2f;
// Fraction of full deflection. Beyond it the value is used unscaled, so the push starts at about
// 0.25 rather than growing from 0.
constexpr float kStickDeadZone = 0.25f;

void Window::HandlePad(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERAXISMOTION) {
        if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return;
        const float v = static_cast<float>(e.caxis.value) / 32767.0f;
        // The axis runs from −32768 to 32767, so full left divides to just below −1 and needs the
        // clamp.
        _stickX = v > kStickDeadZone || v < -kStickDeadZone ? (v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v)) : 0.0f;
    } else {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        switch (e.cbutton.button) {
        // Returns without AdvancePad, because B is a key and does not touch the pointer.
        case SDL_CONTROLLER_BUTTON_B: Input::FeedKey(KeyCode::Escape, down); return;
        case SDL_CONTROLLER_BUTTON_A: _padButton = down; break;
        // Releasing a direction clears it only if it is still the current one: hold right, press
        // left, release right, and the push stays −1.
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: _dpadX = down ? -1 : (_dpadX == -1 ? 0 : _dpadX); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: _dpadX = down ? 1 : (_dpadX == 1 ? 0 : _dpadX); break;
        default: return;
        }
    }
    // A step of zero seconds feeds a press or release immediately without moving the drag.
    AdvancePad(0.0f);
}

void Window::AdvancePad(float dt) {
    if (_mouseDown || _fingerDown || !_feedsInput) return;  // a hand on the screen owns the pointer
    // The d-pad wins over the stick and always pushes at full speed.
    const float push = _dpadX != 0 ? static_cast<float>(_dpadX) : _stickX;
    const bool wants = _padButton || push != 0.0f;
    if (!wants) {
        ReleasePad();
        return;
    }
    if (!_padDown) {
        // Each press starts from the middle of the play area, as a thumb would.
        _padPointer = Vector2(static_cast<float>(_area.width) * 0.5f, static_cast<float>(_area.height) * 0.3f);
        _padDown = true;
        Input::FeedPointer(true, _padPointer);
        return;
    }
    const float width = static_cast<float>(_area.width);
    // At full push on a play area 540 pixels wide, a step of 1/60 s moves 540 / 60 / 1.2 = 7.5
    // pixels.
    _padPointer.x += push * dt * width / kPadDragSecondsPerWidth;
    // Held at the edges, so that reversing the stick takes effect at once instead of first working
    // off an overshoot.
    _padPointer.x = _padPointer.x < 0.0f ? 0.0f : (_padPointer.x > width ? width : _padPointer.x);
    Input::FeedPointer(true, _padPointer);
}

void Window::ReleasePad() {
    if (!_padDown) return;
    _padDown = false;
    // Released where the drag ended; does nothing when the pad holds no press, so callers need not
    // check.
    Input::FeedPointer(false, _padPointer);
}

void Window::Swap() {
    if (_window != nullptr) SDL_GL_SwapWindow(_window);
}

int Window::displayRefreshRate() const {
    SDL_DisplayMode mode;
    const int display = _window != nullptr ? SDL_GetWindowDisplayIndex(_window) : 0;
    // A failed display lookup gives a negative index and falls back to display 0; a rate of 0
    // means unspecified.
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

const char* Window::videoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    // Never null, as Open passes the result straight to strcmp.
    return name != nullptr ? name : "none";
}

void Window::RefreshDrawableSize() {
    if (_window != nullptr) SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    // Without a window the last drawable size is kept and fitted again.
    _area = PlayArea::Fit(_drawableWidth, _drawableHeight);
    if (_feedsInput) Input::SetScreenSize(Vector2(static_cast<float>(_area.width), static_cast<float>(_area.height)));
}

Vector2 Window::WindowToPixels(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    const float sx = w > 0 ? static_cast<float>(_drawableWidth) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(_drawableHeight) / static_cast<float>(h) : 1.0f;
    // With a 540 × 960 window, a 1080 × 1920 drawable and the area's corner at 0, 0, the point
    // (270, 240) becomes (540, 1440). Points outside the play area are not clamped and may come
    // out negative.
    return {x * sx - static_cast<float>(_area.x), static_cast<float>(_drawableHeight) - y * sy - static_cast<float>(_area.y)};
}

void Window::HandleEvent(const SDL_Event& e) {
    // A window that does not feed input still reacts to quit and window events, so its size and
    // pause state stay current.
    if (!_feedsInput && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT) return;
    switch (e.type) {
    case SDL_QUIT: _quitRequested = true; break;
    // The OS may end an app in the background without another word: what the player has is committed
    // as soon as it goes there. These arrive on the main thread at the next pump, before SDL blocks it.
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_LOWMEMORY: AutoSave::CommitNow(); break;
    case SDL_APP_TERMINATING:
        AutoSave::CommitNow();
        _quitRequested = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
            RefreshDrawableSize();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
            _paused = false;
        } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            _paused = true;
            if (_feedsInput) AutoSave::CommitNow();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            _paused = true;
            if (_feedsInput) AutoSave::CommitNow();  // the player may be about to close it from outside
            ReleasePad();
            if (_mouseDown || _fingerDown) {
                // A drag that leaves with the focus would otherwise stay held forever.
                _mouseDown = _fingerDown = false;
                // A focus event carries no position, so the release uses the one Input holds.
                const Vector3 at = Input::mousePosition();
                Input::FeedPointer(false, Vector2(at.x, at.y));
            }
        }
        break;
    // Mouse events that SDL makes up from touches are skipped: the finger events below feed those.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || _fingerDown) break;
        _mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
        Input::FeedPointer(_mouseDown, WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || _fingerDown) break;
        // Motion with no button down is fed as well, as an unpressed pointer.
        Input::FeedPointer(_mouseDown, WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // While the mouse button is held, touches are ignored, just as mouse events are while a
        // finger is down.
        if (_mouseDown) break;
        if (e.type == SDL_FINGERDOWN && !_fingerDown) {
            _finger = e.tfinger.fingerId;
            _fingerDown = true;
        } else if (!_fingerDown || e.tfinger.fingerId != _finger) {
            break;  // only the first finger down steers
        }
        // Cleared before feeding, so the lift goes out as a release at the finger's last position.
        if (e.type == SDL_FINGERUP) _fingerDown = false;
        // Finger positions are fractions of the window, origin top-left.
        const Vector2 p(e.tfinger.x * static_cast<float>(_drawableWidth) - static_cast<float>(_area.x),
                        (1.0f - e.tfinger.y) * static_cast<float>(_drawableHeight) - static_cast<float>(_area.y));
        Input::FeedPointer(_fingerDown, p);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat is dropped, so a held F11 toggles once and a held key is fed as one press.
        if (e.key.repeat != 0) break;
        const bool altEnter = (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0;
        if (e.key.keysym.sym == SDLK_F11 || altEnter) {
            if (e.type == SDL_KEYDOWN) ToggleFullscreen();
            break;
        }
        const KeyCode k = KeyFor(e.key.keysym.sym);
        if (k != KeyCode::None) Input::FeedKey(k, e.type == SDL_KEYDOWN);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // For this event `which` is a device index, as both calls expect. A pad must be opened
        // before it sends events; the handle is not kept because Rumble looks it up and Close's
        // subsystem quit frees it.
        if (SDL_IsGameController(e.cdevice.which) == SDL_TRUE) SDL_GameControllerOpen(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: HandlePad(e); break;
    default: break;
    }
}

void Window::Rumble(int milliseconds) {
#ifdef __EMSCRIPTEN__
    // A phone's browser vibrates the phone itself (where it can: Android's browsers, not iOS Safari).
    if (milliseconds > 0) {
        EM_ASM({
            if (navigator.vibrate) navigator.vibrate($0);
        }, milliseconds);
    }
#endif
    // Being static, this may run with no window open, so it checks that gamepad support is
    // started.
    if (milliseconds <= 0 || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    // 25 ms (a selection) is a light tick on the high motor; 50 ms (a heavy hit) is near full on both.
    const float strength = std::clamp(static_cast<float>(milliseconds - 15) / 40.0f, 0.2f, 0.9f);
    // 25 ms gives 10 / 40 = 0.25, or 16383 of 65535; 50 ms gives 0.875, or 57343. The clamp takes
    // hold at 23 ms and below, and from 51 ms up.
    const auto high = static_cast<Uint16>(strength * 0xFFFF);
    // The low motor joins from 40 ms, where the strength is already 0.625.
    const auto low = static_cast<Uint16>(milliseconds >= 40 ? strength * 0xFFFF : 0);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) != SDL_TRUE) continue;
        // Null for a controller that has not been opened, which is then skipped.
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i))) {
            SDL_GameControllerRumble(pad, low, high, static_cast<Uint32>(milliseconds));
        }
    }
}
