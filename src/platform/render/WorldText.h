#pragma once
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include <string>
#include <vector>

enum class WorldTextFacing {
    Billboard,  // turned to the camera, upright on the screen (labels over props)
    Fixed,      // in the object's own x-y plane, read from its −z side (labels painted on the ground)
};

// A line of text standing in the world: the multiplier on a finish tile, a bonus box's reward. It is
// data only; the window's renderer draws it on a quad from the UI font, depth-tested against the scene
// and with a dark outline so it reads on the white track and on coloured tiles. A run without a window
// never lays the text out, so a label costs nothing there but its string.
//
// Of the UI labels' rich-text tags, "<sprite=N>" draws the UI sprite inline (the gem of "+50
// <sprite=0>"); "<size=N>" is left out. The line is centred on the object's origin.
class WorldText final : public Component {
public:
    std::string text;                           // UTF-8, one line
    Color color = Color::white();
    Color outlineColor = Color(0.08f, 0.07f, 0.1f, 0.9f);
    float size = 1.0f;                          // height of the line in the object's units (its scale applies)
    WorldTextFacing facing = WorldTextFacing::Billboard;

    WorldText();
    ~WorldText() override;

    // Every world text alive, in creation order (for the window's renderer).
    static const std::vector<WorldText*>& all();
};
