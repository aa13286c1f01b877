#pragma once
#include "platform/math/Vector3.h"
#include "Button.h"
#include "platform/scene/Behaviour.h"
#include <cstdint>

class Graphic;

// Turns the pointer into button clicks, once per frame in its Update: a press over a button arms it, and
// the release clicks it when it lands on the same button and the pointer never strayed more than
// `dragThreshold` pixels from where it went down (a drag, as steering is, clicks nothing). One event
// system per scene is enough; it holds no other state.
//
// What the pointer hits is the top-most raycast-target graphic under it: canvases from the highest
// sortingOrder down, within a canvas the last one drawn. The press goes to the Button on that graphic's
// object or the nearest one above it, so a label inside a button clicks the button. A graphic that is not
// in a button, or a button that is not interactable, swallows the press: the pointer never falls through
// to what lies below.
class UIEventSystem final : public Behaviour {
public:
    float dragThreshold = 10.0f;  // pixels

    // The top-most raycast target at `screenPoint` (pixels, origin bottom-left) on a screen of
    // `screenSize`; nullptr over no UI.
    static Graphic* RaycastGraphic(Vector2 screenPoint, Vector2 screenSize);
    // The button that would take a press there: nullptr over no UI, over a graphic outside any button,
    // or when that button is not interactable.
    static Button* RaycastButton(Vector2 screenPoint, Vector2 screenSize);
    // The same on the current screen (Input::screenSize()).
    static Button* RaycastButton(Vector2 screenPoint);
    // True when the pointer at `screenPoint` is over a button that would take it: screen controls that
    // read raw touches (the main menu's start) ignore such touches.
    static bool IsOverButton(Vector2 screenPoint) { return RaycastButton(screenPoint) != nullptr; }
    // True in the frame whose press a button took, from the event system's update on. A tap can go down
    // and up within one frame (a slow frame makes that common): the button clicks at once, and what it
    // does (a panel closed) must not hand the same press to a control below it that reads raw touches.
    static bool ButtonTookThisFramesPress();

protected:
    void Update() override;

private:
    static inline int64_t _buttonPressFrame = -1;  // Time::frameCount() of the last press a button took
    Ref<Button> _pressed;  // the armed button; tests false once it is destroyed
    Vector2 _pressPosition;
    bool _dragged = false;
};
