#pragma once
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

class Canvas;
class GameObject;

// Where a UI element lands on the screen: pixels, origin at the bottom-left, as Input reports the pointer.
struct ScreenPlacement {
    Rect rect;                // the element's rectangle with every scale on the way applied
    Vector2 scale{1.0f, 1.0f};  // screen pixels per canvas unit: the canvas's scale factor × each local scale
};

// The 2D place of a UI element inside its parent's rectangle, in canvas units (see Canvas).
//
// The anchors are fractions of the parent's rectangle: equal anchors pin the element to one point of the
// parent, different ones stretch it with the parent. Its size is the anchors' span plus `sizeDelta`; its
// pivot (fractions of its own rectangle) sits at `anchoredPosition` from the anchors' reference point
// (the point of the anchor rectangle at the pivot's fractions). The object's Transform local scale scales
// the element and its children about the pivot; the Transform's position and rotation play no part in
// the UI, so move UI elements with `anchoredPosition` or SetPosition.
//
// An object of a UI hierarchy without a RectTransform covers its parent's rectangle.
class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;             // canvas units from the anchors' reference point to the pivot
    Vector2 sizeDelta{100.0f, 100.0f};    // canvas units added to the anchors' span

    // This element's placement inside a parent placed at `parent`.
    ScreenPlacement PlaceIn(const ScreenPlacement& parent) const;
    // The placement on a screen of `screenSize` pixels, walking up to the canvas. An element outside any
    // canvas is placed in the whole screen at scale 1.
    ScreenPlacement GetPlacement(Vector2 screenSize) const;
    Rect GetScreenRect(Vector2 screenSize) const { return GetPlacement(screenSize).rect; }
    // The same on the current screen (Input::screenSize()).
    Rect screenRect() const;

    // The pivot on the current screen, in pixels.
    Vector2 position() const;
    // Moves the element (its anchoredPosition) so that its pivot lands on `screenPoint` (pixels), as a
    // flying gem is put where a pickup shows on screen.
    void SetPosition(Vector2 screenPoint);

    // The size in canvas units for the parent's current rectangle (anchors' span + sizeDelta).
    Vector2 size() const;
    Canvas* canvas() const;  // the nearest canvas on this object or above it

    // The placement of any object of a UI hierarchy (with or without a RectTransform).
    static ScreenPlacement PlacementOf(const GameObject& object, Vector2 screenSize);

private:
    static ScreenPlacement ParentPlacement(const GameObject& object, Vector2 screenSize);
    // The pivot in the parent's placement, before this element's own scale.
    Vector2 PivotIn(const ScreenPlacement& parent) const;
};
