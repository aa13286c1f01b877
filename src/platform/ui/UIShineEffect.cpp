/*
 * Places the shine band for a given location, sliding it across the image's width plus its own.
 */
#include "UIShineEffect.h"
#include <algorithm>

void UIShineEffect::Band(float x, float imageWidth, float& left, float& bandWidth) const {
    bandWidth = std::max(0.0f, width) * imageWidth;
    const float t = std::clamp(location, 0.0f, 1.0f);
    // For x 100, imageWidth 200 and width 0.3 the band is 60 wide: left is 40 at location 0, 170
    // (centred) at 0.5 and 300 at 1.
    left = x - bandWidth + t * (imageWidth + bandWidth);
}
