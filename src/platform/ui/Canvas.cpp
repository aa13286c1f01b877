/*
 * Keeps a static list of the enabled canvases and works out how layout units map to screen pixels.
 * OnEnable adds a canvas to the list, OnDisable and the destructor remove it, and InDrawOrder
 * sorts it when asked.
 */
#include "Canvas.h"
#include <algorithm>
#include <cmath>

Canvas::~Canvas() { Unregister(); }

float Canvas::ScaleFactor(Vector2 screenSize) const {
    // The logarithms below need positive ratios, so an unset reference or an empty screen gives
    // scale 1.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f) {
        return 1.0f;
    }
    const float byWidth = std::log2(screenSize.x / referenceResolution.x);
    const float byHeight = std::log2(screenSize.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With ratios 2 by width and 4 by height, the logs are 1 and 2; match 0.5 gives 2^1.5, about
    // 2.83.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

ScreenPlacement Canvas::RootPlacement(Vector2 screenSize) const {
    const float f = ScaleFactor(screenSize);
    return {Rect(0.0f, 0.0f, screenSize.x, screenSize.y), Vector2(f, f)};
}

const std::vector<Canvas*>& Canvas::InDrawOrder() {
    std::sort(_live.begin(), _live.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // std::sort is not stable, so equal orders need this tie-break to keep the same order
        // between calls.
        return a->creationSerial() < b->creationSerial();
    });
    return _live;
}

void Canvas::OnEnable() {
    // At most one entry per canvas, since Unregister erases only the first it finds.
    if (std::find(_live.begin(), _live.end(), this) == _live.end()) _live.push_back(this);
}

void Canvas::OnDisable() { Unregister(); }

void Canvas::Unregister() {
    auto it = std::find(_live.begin(), _live.end(), this);
    if (it != _live.end()) _live.erase(it);
}
