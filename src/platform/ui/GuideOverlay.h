#pragma once
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/scene/Ref.h"
#include <vector>

class RectTransform;

// The tutorial-guide overlay: while showing it darkens the screen except around its target UI
// rectangles, so the player's eye and finger go there. One shared instance; the window draws it above
// the canvases up to `sortingOrder` and below the ones after (a guide's pointing finger sits above it).
// It only draws: touches still reach whatever lies under the pointer.
class GuideOverlay {
public:
    static GuideOverlay& Shared();

    Color maskColor{0.0f, 0.0f, 0.0f, 0.7f};
    float padding = 12.0f;   // pixels of clear space around each target
    int sortingOrder = 30;   // drawn after the canvases of this order and below

    bool IsShowing() const { return _showing; }
    void SetTargets(std::vector<RectTransform*> targets);
    void Show(int style);  // the style of the cut-outs; 0, the rectangle, is the only one
    void Hide() { _showing = false; }

    // The targets' screen rectangles (pixels, origin bottom-left) with the padding, for drawing and tests;
    // a target whose screen is not showing (its parent is inactive) or that is gone leaves no hole. The
    // target itself may be inactive: it is a place on the screen, its highlight is the guide's business. Fills `out` (kept capacity: no allocation once warm).
    void Holes(Vector2 screenSize, std::vector<Rect>& out) const;
    // The dark pieces that cover the screen outside the holes, as non-overlapping rectangles; none when
    // no target is visible any more (its screen has been left).
    void MaskPieces(Vector2 screenSize, std::vector<Rect>& holes, std::vector<float>& xs, std::vector<float>& ys,
                    std::vector<Rect>& out) const;

    void Reset();  // tests

private:
    std::vector<Ref<RectTransform>> _targets;
    bool _showing = false;
};
