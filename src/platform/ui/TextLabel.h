#pragma once
#include "Graphic.h"
#include "platform/math/Vector3.h"
#include <string>

// Where the text's block sits in the label's rectangle.
enum class TextAlignment {
    TopLeft, Top, TopRight,
    Left, Center, Right,
    BottomLeft, Bottom, BottomRight,
};

// A label of UTF-8 text with the rich-text tags of RichText ("<sprite=N>", "<size=N>"); "\n" breaks the
// line. Lines are not wrapped or shrunk: text wider than the rectangle runs over its sides, centred as
// aligned. The colour tints the text; inline sprites keep their own colours and take only its alpha.
class TextLabel final : public Graphic {
public:
    std::string text;
    float fontSize = 36.0f;  // canvas units, the height of a line's em
    TextAlignment alignment = TextAlignment::Center;
    // A copy of the text drawn first, offset and in this colour, so light text reads over a light scene.
    // Transparent (the default) draws none; inline sprites cast no shadow.
    Color shadowColor = Color::clear();
    Vector2 shadowOffset{0.0f, -6.0f};  // canvas units
    // A rim of this colour round every glyph, `outlineWidth` canvas units wide outside its edges, so the
    // text reads over any sky and over the white track. Transparent (the default) draws none; inline
    // sprites get no rim. The shadow, when there is one, falls from the rimmed text.
    Color outlineColor = Color::clear();
    float outlineWidth = 6.0f;  // canvas units
    bool bold = false;          // the glyphs emboldened
};
