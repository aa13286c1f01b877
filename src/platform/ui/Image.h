#pragma once
#include "Graphic.h"
#include <string>

// How much of an image shows when its fill amount is below 1.
enum class FillMethod {
    None,        // the whole image, whatever fillAmount says
    Horizontal,  // from the left edge
    Vertical,    // from the bottom edge
    Radial360,   // clockwise from the top, about the centre
};

// A rectangle of colour, or a sprite of the UI atlas tinted by the colour.
class Image final : public Graphic {
public:
    std::string sprite;                     // name in the UI atlas ("gem", "key", …); empty = plain colour
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;                // 0–1, clamped when drawn
    float cornerRadius = 0.0f;              // canvas units; rounds the corners (half the height makes a pill)
    bool preserveAspect = false;            // a sprite keeps its square shape, centred in the rectangle
};
