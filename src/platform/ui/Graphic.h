#pragma once
#include "platform/math/Color.h"
#include "platform/scene/Component.h"

// Something a canvas draws: an Image or a TextLabel. Its colour is straight (not premultiplied) RGBA;
// CanvasGroup alphas above it multiply the alpha. A raycast target takes the pointer at its rectangle
// (transparent or not) and hands presses to the Button on it or above it; other graphics let the
// pointer through.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

protected:
    Graphic() = default;
};
