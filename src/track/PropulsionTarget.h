#pragma once
#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"

// Marks a propulsion pad's landing point for editing tools, which draw a sphere of `size` in `color`
// there. It does nothing in the game.
class PropulsionTarget final : public Behaviour {
public:
    float size = 0.2f;  // world units, the marker's radius
    Color color = Color::red();
};
