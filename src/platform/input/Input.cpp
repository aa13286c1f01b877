/*
 * Turns raw events into input that holds still for a whole frame. The Feed methods store the
 * latest level and latch each change; BeginFrame copies both into the fields the getters read,
 * then clears the latches for the next frame. All of it is static state, so the program has a
 * single input.
 */
#include "Input.h"

void Input::FeedPointer(bool down, Vector2 position) {
    // Only a change of level latches, so repeated down events during a drag don't count as new
    // presses.
    if (down && !_fedDown) _fedPress = true;
    if (!down && _fedDown) _fedRelease = true;
    _fedDown = down;
    _fedPointer = position;
}

void Input::FeedKey(KeyCode k, bool down) {
    const size_t i = static_cast<size_t>(k);
    if (down && !_fedKeys[i]) _fedKeyPress[i] = true;
    if (!down && _fedKeys[i]) _fedKeyRelease[i] = true;
    _fedKeys[i] = down;
}

void Input::BeginFrame() {
    _lastPointer = _pointer;
    _pointer = _fedPointer;
    _pointerPressed = _fedPress || (_fedDown && !_wasDown);
    _pointerReleased = _fedRelease || (!_fedDown && _wasDown);
    // After a tap that fits between two frames _fedDown is already false, so the press keeps the
    // pointer down for this one frame.
    _pointerDown = _fedDown || _pointerPressed;
    _fedPress = false;
    _fedRelease = false;

    _touches.clear();
    if (_pointerDown || _pointerReleased) {
        Touch t;
        t.fingerId = 0;
        t.position = _pointer;
        // A new press has no delta, or the jump from the last position would read as a drag.
        t.deltaPosition = _pointerPressed ? Vector2() : Vector2(_pointer - _lastPointer);
        if (_pointerPressed) {
            t.phase = TouchPhase::Began;
        } else if (_pointerReleased && !_fedDown) {
            t.phase = TouchPhase::Ended;
        } else {
            t.phase = (t.deltaPosition.x != 0.0f || t.deltaPosition.y != 0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        _touches.push_back(t);
    }
    _wasDown = _fedDown;

    for (size_t i = 0; i < kKeys; ++i) {
        _keysDown[i] = _fedKeyPress[i];
        _keysUp[i] = _fedKeyRelease[i];
        // The latch makes a key tapped between two frames read as held for one frame.
        _keys[i] = _fedKeys[i] || _fedKeyPress[i];
        _fedKeyPress[i] = false;
        _fedKeyRelease[i] = false;
    }
}

// Forgets held buttons and keys as well as edges, but keeps the screen size.
void Input::Reset() {
    _touches.clear();
    _pointer = _lastPointer = _fedPointer = Vector2();
    _pointerDown = _wasDown = _pointerPressed = _pointerReleased = false;
    _fedDown = _fedPress = _fedRelease = false;
    _keys.fill(false);
    _keysDown.fill(false);
    _keysUp.fill(false);
    _fedKeys.fill(false);
    _fedKeyPress.fill(false);
    _fedKeyRelease.fill(false);
}

float Input::GetAxis(std::string_view name) {
    auto axis = [](KeyCode negative, KeyCode positive) {
        return (GetKey(positive) ? 1.0f : 0.0f) - (GetKey(negative) ? 1.0f : 0.0f);
    };
    if (name == "Horizontal") return axis(KeyCode::LeftArrow, KeyCode::RightArrow);
    if (name == "Vertical") return axis(KeyCode::DownArrow, KeyCode::UpArrow);
    return 0.0f;
}
