/*
 * Computes where UI elements land on the screen from their anchors, pivot, size and scale.
 * PlacementOf and ParentPlacement call each other up the hierarchy until a canvas or a parentless
 * object ends the climb, then PlaceIn applies each RectTransform on the way back down. Nothing is
 * cached, so a query sees the current values of every ancestor and costs a walk up the tree.
 */
#include "RectTransform.h"
#include "Canvas.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
// A parent scaled to zero on an axis yields 0 there instead of an infinity or NaN that would
// spread to its children.
Vector2 Div(Vector2 a, Vector2 b) { return {b.x != 0.0f ? a.x / b.x : 0.0f, b.y != 0.0f ? a.y / b.y : 0.0f}; }
Vector2 LerpV(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

Vector2 RectTransform::PivotIn(const ScreenPlacement& parent) const {
    const Vector2 parentSize = Div(parent.rect.size(), parent.scale);  // canvas units
    // With anchors 0 and 1 and pivot 0.5, the reference is the middle of the parent, 540 in a
    // parent 1080 wide.
    const Vector2 reference = Mul(LerpV(anchorMin, anchorMax, pivot), parentSize);
    return parent.rect.position() + Mul(reference + anchoredPosition, parent.scale);
}

ScreenPlacement RectTransform::PlaceIn(const ScreenPlacement& parent) const {
    const Vector2 parentSize = Div(parent.rect.size(), parent.scale);
    // Stretched anchors make sizeDelta a margin: span 1 in a parent 1080 wide with sizeDelta -40
    // gives 1040.
    const Vector2 size = Mul(anchorMax - anchorMin, parentSize) + sizeDelta;
    const Vector3 local = transform().localScale();
    ScreenPlacement p;
    p.scale = Mul(parent.scale, Vector2(local.x, local.y));
    const Vector2 pixels = Mul(size, p.scale);
    // The pivot point ignores the element's own scale, and the scaled size is laid out around it,
    // so scaling leaves the pivot in place.
    const Vector2 origin = PivotIn(parent) - Mul(pivot, pixels);
    p.rect = Rect(origin.x, origin.y, pixels.x, pixels.y);
    return p;
}

ScreenPlacement RectTransform::PlacementOf(const GameObject& object, Vector2 screenSize) {
    // Checked before any RectTransform, so one on the canvas object has no effect on the
    // placement.
    if (const Canvas* c = object.GetComponent<Canvas>()) return c->RootPlacement(screenSize);
    const ScreenPlacement outer = ParentPlacement(object, screenSize);
    const RectTransform* rt = object.GetComponent<RectTransform>();
    return rt != nullptr ? rt->PlaceIn(outer) : outer;
}

ScreenPlacement RectTransform::ParentPlacement(const GameObject& object, Vector2 screenSize) {
    if (const Transform* parent = object.transform().parent()) return PlacementOf(parent->gameObject(), screenSize);
    return {Rect(0.0f, 0.0f, screenSize.x, screenSize.y), {1.0f, 1.0f}};
}

ScreenPlacement RectTransform::GetPlacement(Vector2 screenSize) const { return PlacementOf(gameObject(), screenSize); }

Rect RectTransform::screenRect() const { return GetScreenRect(Input::screenSize()); }

Vector2 RectTransform::position() const {
    const ScreenPlacement p = GetPlacement(Input::screenSize());
    return p.rect.position() + Mul(pivot, p.rect.size());
}

void RectTransform::SetPosition(Vector2 screenPoint) {
    if (gameObject().GetComponent<Canvas>() != nullptr) return;  // a canvas always covers the screen
    const ScreenPlacement outer = ParentPlacement(gameObject(), Input::screenSize());
    // The pivot moves linearly with anchoredPosition, so adding the gap in canvas units lands it
    // exactly: 30 pixels at parent scale 1.5 is 20 units. On an axis where the parent's scale is
    // zero nothing moves.
    anchoredPosition += Div(screenPoint - PivotIn(outer), outer.scale);
}

Vector2 RectTransform::size() const {
    const ScreenPlacement outer = ParentPlacement(gameObject(), Input::screenSize());
    // The element's own local scale is left out, so a pop animation on it does not change this
    // size.
    return Mul(anchorMax - anchorMin, Div(outer.rect.size(), outer.scale)) + sizeDelta;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }
