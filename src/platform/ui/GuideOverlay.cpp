/*
 * Holds the guide's targets and turns them into the dark rectangles to draw around them.
 * SetTargets and Show are independent: one fills the list, the other raises the flag. MaskPieces
 * calls Holes for the padded target rectangles, then cuts the screen along their edges and keeps
 * the cells outside them.
 */
#include "GuideOverlay.h"
#include "RectTransform.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include <algorithm>

GuideOverlay& GuideOverlay::Shared() {
    static GuideOverlay overlay;
    return overlay;
}

void GuideOverlay::SetTargets(std::vector<RectTransform*> targets) {
    _targets.clear();
    for (RectTransform* t : targets) _targets.emplace_back(t);
}

void GuideOverlay::Show(int /*style*/) { _showing = true; }

// Unlike Hide, this also drops the targets, so a later Show has none until SetTargets is called.
void GuideOverlay::Reset() {
    _targets.clear();
    _showing = false;
}

void GuideOverlay::Holes(Vector2 screenSize, std::vector<Rect>& out) const {
    out.clear();
    for (const Ref<RectTransform>& t : _targets) {
        if (!t) continue;
        const Transform* parent = t->transform().parent();
        if (parent != nullptr && !parent->gameObject().activeInHierarchy()) continue;
        const Rect r = t->GetScreenRect(screenSize);
        // Padding moves the origin out once and grows the size twice: with 12, a target at x 100
        // and 50 wide becomes a hole from 88 to 162.
        out.emplace_back(r.x - padding, r.y - padding, r.width + 2 * padding, r.height + 2 * padding);
    }
}

// The holes' edges cut the screen into a grid; every cell outside all holes is dark. A handful of
// targets make a few dozen cells at most.
void GuideOverlay::MaskPieces(Vector2 screenSize, std::vector<Rect>& holes, std::vector<float>& xs,
                              std::vector<float>& ys, std::vector<Rect>& out) const {
    out.clear();
    Holes(screenSize, holes);
    if (holes.empty()) return;  // its screen has gone (the game started): nothing left to point at
    xs.assign({0.0f, screenSize.x});
    ys.assign({0.0f, screenSize.y});
    for (const Rect& h : holes) {
        // A hole partly off the screen must not stretch the grid past it; one wholly outside
        // collapses onto a border value, which the removal of duplicates drops.
        xs.push_back(std::clamp(h.x, 0.0f, screenSize.x));
        xs.push_back(std::clamp(h.xMax(), 0.0f, screenSize.x));
        ys.push_back(std::clamp(h.y, 0.0f, screenSize.y));
        ys.push_back(std::clamp(h.yMax(), 0.0f, screenSize.y));
    }
    // std::unique removes only neighbouring equals, so the sort must come first; it also keeps
    // every cell's width and height positive.
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    // One hole inside the screen gives four xs and four ys, so nine cells, of which eight are
    // dark.
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            const Rect cell(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
            // Every hole edge is a grid line, so a cell lies wholly inside or outside each hole
            // and its centre can answer for it.
            const Vector2 c = cell.center();
            const bool inHole = std::any_of(holes.begin(), holes.end(), [&](const Rect& h) {
                return c.x > h.x && c.x < h.xMax() && c.y > h.y && c.y < h.yMax();
            });
            if (!inHole) out.push_back(cell);
        }
    }
}
