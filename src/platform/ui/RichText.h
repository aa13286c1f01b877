#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// One piece of a label's text as it is laid out.
struct TextRun {
    enum class Kind : uint8_t { Text, Sprite, LineBreak };
    Kind kind = Kind::Text;
    std::string_view text;  // Text: the characters, a view into the parsed string (no line breaks)
    int sprite = -1;        // Sprite: index in the UI atlas's sprite order
    float size = 0.0f;      // canvas units: the font size in force
};

// The rich-text tags the game's texts use:
//   "<sprite=N>"  an inline icon, sprite N of the UI atlas, one em square;
//   "<size=N>"    what follows is N canvas units tall; "<size=N%>" N percent of the label's size;
//   "</size>"     back to the label's size.
// Anything else between angle brackets, and a malformed tag, is ordinary text.
class RichText {
public:
    // Splits `text` into runs, replacing the contents of `out`; views point into `text`, so it must
    // outlive the runs. Allocates nothing once `out` has grown to the text's run count.
    static void Parse(std::string_view text, float baseSize, std::vector<TextRun>& out);
};
