#pragma once
#include "platform/math/Color.h"
#include "platform/scene/Component.h"

// A shine that crosses the Image on its object: a bright upright band drawn over the image, inside its
// rounded shape. `location` 0 puts the band just outside the left edge, 1 just outside the right edge,
// so a sweep from 0 to 1 enters and leaves the image cleanly. Something else moves `location`.
class UIShineEffect final : public Component {
public:
    float location = 0.0f;                      // 0–1, clamped when drawn
    float width = 0.3f;                         // the band's width as a share of the image's width
    Color color{1.0f, 1.0f, 1.0f, 0.45f};       // added over the image at the band's middle

    // The band's left edge and width in pixels for an image spanning [x, x + imageWidth).
    void Band(float x, float imageWidth, float& left, float& bandWidth) const;
};
