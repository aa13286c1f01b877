#pragma once
#include "platform/math/Vector3.h"
#include <array>
#include <string_view>
#include <vector>

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // pixels, origin bottom-left
    Vector2 deltaPosition;  // pixels moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode { None, Escape, LeftArrow, RightArrow, UpArrow, DownArrow, Space, Return, Count };

// Touches, pointer and keys as the game reads them each frame. Front ends and the bot feed raw events
// between frames; BeginFrame turns them into this frame's state. Drag with the mouse is the first touch.
class Input {
public:
    static int touchCount() { return static_cast<int>(_touches.size()); }
    static Touch GetTouch(int index) { return _touches.at(static_cast<size_t>(index)); }
    static bool GetMouseButton(int button) { return button == 0 && _pointerDown; }
    static bool GetMouseButtonDown(int button) { return button == 0 && _pointerPressed; }
    static bool GetMouseButtonUp(int button) { return button == 0 && _pointerReleased; }
    static Vector3 mousePosition() { return {_pointer.x, _pointer.y, 0.0f}; }
    static bool GetKey(KeyCode k) { return _keys[static_cast<size_t>(k)]; }
    static bool GetKeyDown(KeyCode k) { return _keysDown[static_cast<size_t>(k)]; }
    static bool GetKeyUp(KeyCode k) { return _keysUp[static_cast<size_t>(k)]; }
    static Vector2 screenSize() { return _screen; }
    // The named input axes, −1 to 1 with no smoothing: "Horizontal" is the left and right arrow keys
    // (right positive), "Vertical" the down and up arrow keys (up positive); both held cancel out. Any
    // other name reads 0.
    static float GetAxis(std::string_view name);

    // Feeding (front ends, the bot, replays). Positions in pixels, origin bottom-left.
    static void SetScreenSize(Vector2 size) { _screen = size; }
    static void FeedPointer(bool down, Vector2 position);
    static void FeedKey(KeyCode k, bool down);

    static void BeginFrame();  // main loop
    static void Reset();

private:
    static inline std::vector<Touch> _touches;
    static inline Vector2 _screen{540, 960};
    static inline Vector2 _pointer;
    static inline Vector2 _lastPointer;
    static inline bool _pointerDown = false;
    static inline bool _wasDown = false;
    static inline bool _pointerPressed = false;
    static inline bool _pointerReleased = false;
    static inline bool _fedDown = false;
    static inline bool _fedPress = false;    // a press and release both inside one frame still count
    static inline bool _fedRelease = false;
    static inline Vector2 _fedPointer;
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    static inline std::array<bool, kKeys> _keys{};
    static inline std::array<bool, kKeys> _keysDown{};
    static inline std::array<bool, kKeys> _keysUp{};
    static inline std::array<bool, kKeys> _fedKeys{};
    static inline std::array<bool, kKeys> _fedKeyPress{};
    static inline std::array<bool, kKeys> _fedKeyRelease{};
};
