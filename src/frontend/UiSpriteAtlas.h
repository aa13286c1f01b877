#pragma once
#include "platform/math/Rect.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The UI sprites (content/UiSprites.h), painted by code into one RGBA image: no image files. The atlas is
// a grid of square cells; cell 0 is opaque white (inside its margin), so plain-colour quads draw from
// the same texture as the sprites. Pixels are straight RGBA, row 0 at the bottom (as GL reads an upload), each sprite
// antialiased with 4 × 4 samples per pixel and a transparent margin so linear filtering does not bleed.
class UiSpriteAtlas {
public:
    static constexpr int kCell = 128;     // pixels per cell side
    static constexpr int kColumns = 4;

    UiSpriteAtlas();  // paints every sprite: tens of milliseconds optimised, far more in a debug build
    // One atlas for the program, painted on first use.
    static const UiSpriteAtlas& Shared();

    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<uint8_t>& pixels() const { return _pixels; }

    // Texture coordinates (0–1, y up) of sprite `index` in UiSprites order (the product pictures follow);
    // of the white cell for −1 or an index the atlas does not have. By name, a product picture's too.
    Rect UvOf(int index) const;
    Rect UvOf(std::string_view name) const;
    Rect WhiteUv() const;  // the inside of the white cell, away from its edges

    // The colour of a texel (0–255 each), for tests.
    struct Texel {
        uint8_t r, g, b, a;
    };
    Texel At(int x, int y) const;

private:
    Rect CellUv(int cell) const;
    void PaintCell(int cell, int sprite);

    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
    std::vector<std::string> _iconNames;  // product pictures, in cell order after the UI sprites
    int _iconsVersion = -1;
};
