/*
 * Paints the UI's sprites into one RGBA image in memory and works out which part of it each sprite
 * fills. A shape is a yes-or-no test on a point; small functions build and combine such tests, and
 * Painter turns them into antialiased layers that PaintCell copies into the image. The constructor
 * fixes the order of the cells (one white, the built-in sprites, then the product pictures), and
 * the UvOf lookups count on that same order. Shared keeps a single atlas and rebuilds it when the
 * version of the product pictures changes. UiDrawer does the upload to OpenGL.
 */
#include "UiSpriteAtlas.h"
#include "content/ProductIcons.h"
#include "content/UiSprites.h"
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace {
constexpr int kMargin = 4;      // transparent pixels round each sprite
constexpr int kSamples = 4;     // per axis, per pixel

// Colour and alpha from 0 to 1, with the colour not multiplied by the alpha, as UiDrawer's
// GL_SRC_ALPHA blending expects.
struct Paint {
    float r, g, b, a;
};
struct Pt {
    float x, y;
};

// A shape in sprite space: x and y from 0 to 1 across the sprite, y up.
using Shape = std::function<bool(float x, float y)>;

Shape Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
Shape Ring(float cx, float cy, float outer, float inner) {
    return [=](float x, float y) {
        const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d <= outer * outer && d >= inner * inner;
    };
}
Shape Box(float x0, float y0, float x1, float y1) {
    return [=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}
Shape RoundBox(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) {
        // qx and qy measure how far the point lies past the corner circle's centre on each axis,
        // and are 0 between the centres. On the lock's body (x0 0.16, y0 0.06, r 0.07) the point
        // (0.17, 0.07) gives 0.06 for both; 0.0072 is more than r² = 0.0049, so the corner is cut
        // there.
        const float qx = std::max({x0 + r - x, 0.0f, x - (x1 - r)});
        const float qy = std::max({y0 + r - y, 0.0f, y - (y1 - r)});
        return x >= x0 && x <= x1 && y >= y0 && y <= y1 && qx * qx + qy * qy <= r * r;
    };
}
// A stroke of radius r from a to b, with round ends.
Shape Segment(Pt a, Pt b, float r) {
    return [=](float x, float y) {
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len2 = dx * dx + dy * dy;
        // t is where the point projects onto the stroke, held to 0..1 so that points past an end
        // measure to that end, which rounds it. When a and b coincide, t stays 0 instead of
        // dividing by zero, and the stroke is a dot.
        const float t = len2 > 0.0f ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
        const float px = a.x + dx * t - x, py = a.y + dy * t - y;
        return px * px + py * py <= r * r;
    };
}
Shape Polygon(std::vector<Pt> points) {
    return [points = std::move(points)](float x, float y) {
        bool inside = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Pt& a = points[i];
            const Pt& b = points[j];
            // Even-odd rule: each edge crossed by a ray running right from the point flips the
            // answer. Comparing both ends with the same strict test counts a corner shared by two
            // edges consistently, and skips level edges, so the division never sees b.y equal to
            // a.y.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside;
    };
}
Shape Star(float cx, float cy, float outer, float inner) {
    std::vector<Pt> p;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting at the top (i = 0 gives 90 degrees); even ones
        // are the tips, odd ones the notches between them.
        const float angle = 3.14159265f * (0.5f + static_cast<float>(i) / 5.0f);
        const float r = (i % 2 == 0) ? outer : inner;
        p.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return Polygon(std::move(p));
}
Shape Both(Shape a, Shape b) {
    return [=](float x, float y) { return a(x, y) && b(x, y); };
}
Shape Either(std::initializer_list<Shape> shapes) {
    // The list's elements live only until the caller's full expression ends, so the returned test
    // must own copies of them.
    std::vector<Shape> all(shapes);
    return [all = std::move(all)](float x, float y) {
        return std::any_of(all.begin(), all.end(), [&](const Shape& s) { return s(x, y); });
    };
}
Shape Moved(Shape s, float dx, float dy) {
    // The point is shifted the opposite way: a shape moved by dy = -0.035 is asked about y +
    // 0.035, and so appears lower.
    return [=](float x, float y) { return s(x - dx, y - dy); };
}

// One sprite being painted: a float RGBA layer the size of the sprite's area in its cell.
class Painter {
public:
    explicit Painter(int size) : _size(size), _layer(static_cast<size_t>(size * size), Paint{0, 0, 0, 0}) {}

    // Lays `paint` over what is there, where `shape` is, antialiased by its coverage of each pixel.
    void Fill(const Shape& shape, Paint paint) {
        for (int py = 0; py < _size; ++py) {
            for (int px = 0; px < _size; ++px) {
                const float sa = paint.a * Coverage(shape, px, py);
                // Skipping uncovered pixels also keeps outA above zero for the divisions below,
                // even where the layer is still empty.
                if (sa <= 0.0f) continue;
                Paint& d = _layer[static_cast<size_t>(py * _size + px)];
                // The usual "over" blend, divided by the new alpha to keep the colour
                // unmultiplied. The magnet's highlight, red 1.0 at alpha 0.8 on opaque red 0.88,
                // gives 1.0 × 0.8 + 0.88 × 0.2 = 0.976 with alpha 1.
                const float outA = sa + d.a * (1.0f - sa);
                d.r = (paint.r * sa + d.r * d.a * (1.0f - sa)) / outA;
                d.g = (paint.g * sa + d.g * d.a * (1.0f - sa)) / outA;
                d.b = (paint.b * sa + d.b * d.a * (1.0f - sa)) / outA;
                d.a = outA;
            }
        }
    }
    const Paint& At(int x, int y) const { return _layer[static_cast<size_t>(y * _size + x)]; }

private:
    // The fraction of pixel (px, py) inside the shape. A pixel whose corners and centre agree is taken as
    // wholly in or out, so only edge pixels pay for the full 4 × 4 samples.
    float Coverage(const Shape& shape, int px, int py) const {
        const float side = 1.0f / static_cast<float>(_size);
        // Row 0 is the sprite's bottom, since y runs up. UiDrawer puts the lowest v at a quad's
        // lower edge, so sprites stand upright without a flip.
        const float x0 = static_cast<float>(px) * side, y0 = static_cast<float>(py) * side;
        const bool corner = shape(x0, y0);
        if (shape(x0 + side, y0) == corner && shape(x0, y0 + side) == corner && shape(x0 + side, y0 + side) == corner &&
            shape(x0 + side * 0.5f, y0 + side * 0.5f) == corner) {
            return corner ? 1.0f : 0.0f;
        }
        const float step = side / kSamples;
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy) {
            for (int sx = 0; sx < kSamples; ++sx) {
                // Samples sit at the centres of a 4 × 4 grid, at 1/8, 3/8, 5/8 and 7/8 of the
                // pixel; 6 hits make a coverage of 0.375.
                if (shape(x0 + (static_cast<float>(sx) + 0.5f) * step, y0 + (static_cast<float>(sy) + 0.5f) * step)) ++hits;
            }
        }
        return static_cast<float>(hits) / static_cast<float>(kSamples * kSamples);
    }

    int _size;
    std::vector<Paint> _layer;
};

// Later fills cover earlier ones, so the order matters here as in the other painters: the dark
// outline goes first, the facets inside it next, and the glint last.
void PaintGem(Painter& p) {
    p.Fill(Polygon({{0.10f, 0.62f}, {0.29f, 0.86f}, {0.71f, 0.86f}, {0.90f, 0.62f}, {0.5f, 0.08f}}), {0.05f, 0.35f, 0.70f, 1});
    p.Fill(Polygon({{0.14f, 0.62f}, {0.31f, 0.83f}, {0.69f, 0.83f}, {0.86f, 0.62f}}), {0.35f, 0.82f, 1.0f, 1});
    p.Fill(Polygon({{0.14f, 0.62f}, {0.86f, 0.62f}, {0.5f, 0.13f}}), {0.18f, 0.68f, 0.98f, 1});
    p.Fill(Polygon({{0.5f, 0.62f}, {0.86f, 0.62f}, {0.5f, 0.13f}}), {0.10f, 0.50f, 0.88f, 1});
    p.Fill(Polygon({{0.31f, 0.83f}, {0.69f, 0.83f}, {0.5f, 0.62f}}), {0.70f, 0.95f, 1.0f, 1});
    p.Fill(Circle(0.30f, 0.72f, 0.045f), {1, 1, 1, 0.9f});
}

void PaintKey(Painter& p) {
    const Shape key = Either({Ring(0.29f, 0.56f, 0.21f, 0.09f), Box(0.45f, 0.50f, 0.91f, 0.61f),
                              Box(0.70f, 0.34f, 0.77f, 0.52f), Box(0.83f, 0.39f, 0.91f, 0.52f)});
    // The same key, slightly lower and darker, goes down first; what the bright one leaves
    // uncovered reads as its thickness.
    p.Fill(Moved(key, 0.0f, -0.035f), {0.70f, 0.45f, 0.05f, 1});
    p.Fill(key, {1.0f, 0.80f, 0.18f, 1});
    p.Fill(Ring(0.29f, 0.56f, 0.17f, 0.13f), {1.0f, 0.92f, 0.55f, 1});
}

void PaintStar(Painter& p) {
    p.Fill(Star(0.5f, 0.47f, 0.49f, 0.22f), {0.92f, 0.50f, 0.05f, 1});
    p.Fill(Star(0.5f, 0.47f, 0.40f, 0.18f), {1.0f, 0.86f, 0.15f, 1});
    p.Fill(Circle(0.40f, 0.62f, 0.05f), {1, 1, 0.85f, 0.9f});
}

void PaintFever(Painter& p) {
    p.Fill(Either({Circle(0.5f, 0.34f, 0.29f), Polygon({{0.22f, 0.40f}, {0.40f, 0.72f}, {0.56f, 0.97f}, {0.66f, 0.70f}, {0.79f, 0.40f}})}),
           {0.95f, 0.25f, 0.08f, 1});
    p.Fill(Either({Circle(0.5f, 0.29f, 0.17f), Polygon({{0.34f, 0.32f}, {0.50f, 0.70f}, {0.66f, 0.32f}})}),
           {1.0f, 0.70f, 0.15f, 1});
    p.Fill(Circle(0.5f, 0.25f, 0.08f), {1.0f, 0.95f, 0.60f, 1});
}

void PaintMagnet(Painter& p) {
    // The ring's lower half forms the bend, and its radii must match the arms: 0.5 - 0.37 = 0.13
    // and 0.5 - 0.15 = 0.35 are the left arm's sides.
    const Shape u = Either({Both(Ring(0.5f, 0.50f, 0.37f, 0.15f), Box(0, 0, 1, 0.50f)), Box(0.13f, 0.50f, 0.35f, 0.78f),
                            Box(0.65f, 0.50f, 0.87f, 0.78f)});
    p.Fill(u, {0.88f, 0.13f, 0.15f, 1});
    p.Fill(Either({Box(0.13f, 0.78f, 0.35f, 0.93f), Box(0.65f, 0.78f, 0.87f, 0.93f)}), {0.86f, 0.88f, 0.92f, 1});
    p.Fill(Both(Ring(0.5f, 0.50f, 0.31f, 0.26f), Box(0, 0, 0.5f, 0.45f)), {1.0f, 0.55f, 0.55f, 0.8f});
}

void PaintShield(Painter& p) {
    const std::vector<Pt> outline = {{0.13f, 0.85f}, {0.5f, 0.96f}, {0.87f, 0.85f}, {0.85f, 0.45f},
                                     {0.71f, 0.21f}, {0.5f, 0.05f}, {0.29f, 0.21f}, {0.15f, 0.45f}};
    std::vector<Pt> inner;
    // Shrinks the outline to 74% about (0.5, 0.52), leaving a rim: the corner (0.13, 0.85) moves
    // to about (0.226, 0.764).
    for (const Pt& q : outline) inner.push_back({0.5f + (q.x - 0.5f) * 0.74f, 0.52f + (q.y - 0.52f) * 0.74f});
    p.Fill(Polygon(outline), {0.10f, 0.32f, 0.80f, 1});
    p.Fill(Polygon(inner), {0.40f, 0.72f, 1.0f, 1});
    p.Fill(Both(Polygon(inner), Box(0.5f, 0, 1, 1)), {0.28f, 0.58f, 0.96f, 1});
}

void PaintSlowmo(Painter& p) {
    p.Fill(Circle(0.5f, 0.5f, 0.46f), {0.14f, 0.30f, 0.62f, 1});
    p.Fill(Circle(0.5f, 0.5f, 0.37f), {0.88f, 0.94f, 1.0f, 1});
    for (int i = 0; i < 12; ++i) {
        const float a = 3.14159265f * static_cast<float>(i) / 6.0f;
        p.Fill(Circle(0.5f + 0.30f * std::cos(a), 0.5f + 0.30f * std::sin(a), 0.022f), {0.14f, 0.30f, 0.62f, 1});
    }
    p.Fill(Segment({0.5f, 0.5f}, {0.5f, 0.76f}, 0.035f), {0.10f, 0.16f, 0.30f, 1});
    p.Fill(Segment({0.5f, 0.5f}, {0.69f, 0.41f}, 0.035f), {0.10f, 0.16f, 0.30f, 1});
    p.Fill(Circle(0.5f, 0.5f, 0.05f), {0.95f, 0.30f, 0.20f, 1});
}

void PaintLock(Painter& p) {
    // The shackle's legs continue the half ring down to 0.45, below the body's top at 0.56; the
    // body is painted afterwards and hides their ends.
    p.Fill(Either({Both(Ring(0.5f, 0.56f, 0.27f, 0.16f), Box(0, 0.56f, 1, 1)), Box(0.23f, 0.45f, 0.34f, 0.56f),
                   Box(0.66f, 0.45f, 0.77f, 0.56f)}),
           {0.66f, 0.69f, 0.76f, 1});
    p.Fill(RoundBox(0.16f, 0.06f, 0.84f, 0.56f, 0.07f), {0.78f, 0.52f, 0.08f, 1});
    p.Fill(RoundBox(0.20f, 0.10f, 0.80f, 0.52f, 0.05f), {0.98f, 0.74f, 0.16f, 1});
    p.Fill(Either({Circle(0.5f, 0.36f, 0.065f), Box(0.465f, 0.17f, 0.535f, 0.34f)}), {0.36f, 0.20f, 0.04f, 1});
}

void PaintCheck(Painter& p) {
    p.Fill(Circle(0.5f, 0.5f, 0.46f), {0.12f, 0.55f, 0.25f, 1});
    p.Fill(Circle(0.5f, 0.5f, 0.40f), {0.25f, 0.78f, 0.38f, 1});
    p.Fill(Either({Segment({0.29f, 0.52f}, {0.44f, 0.35f}, 0.065f), Segment({0.44f, 0.35f}, {0.73f, 0.67f}, 0.065f)}), {1, 1, 1, 1});
}

void PaintGift(Painter& p) {
    // The bow's loops reach down to 0.68, so they are painted before the lid, whose top at 0.72
    // covers their lower edge.
    p.Fill(Either({Ring(0.37f, 0.80f, 0.12f, 0.05f), Ring(0.63f, 0.80f, 0.12f, 0.05f)}), {1.0f, 0.82f, 0.20f, 1});
    p.Fill(Box(0.15f, 0.06f, 0.85f, 0.58f), {0.85f, 0.20f, 0.32f, 1});
    p.Fill(Box(0.10f, 0.56f, 0.90f, 0.72f), {0.95f, 0.32f, 0.42f, 1});
    p.Fill(Either({Box(0.44f, 0.06f, 0.56f, 0.72f), Box(0.10f, 0.60f, 0.90f, 0.68f)}), {1.0f, 0.82f, 0.20f, 1});
}

void PaintBadge(Painter& p) {
    p.Fill(Circle(0.5f, 0.5f, 0.48f), {1, 1, 1, 1});
    p.Fill(Circle(0.5f, 0.5f, 0.40f), {1.0f, 0.80f, 0.22f, 1});
    p.Fill(Both(Circle(0.5f, 0.5f, 0.40f), Box(0, 0, 1, 0.42f)), {0.96f, 0.68f, 0.12f, 1});
}

// Nothing worn: a grey circle struck through.
void PaintNone(Painter& p) {
    // Painted in pure white, so the colour that the drawer multiplies in is the colour seen.
    p.Fill(Either({Ring(0.5f, 0.5f, 0.42f, 0.32f), Segment({0.22f, 0.22f}, {0.78f, 0.78f}, 0.05f)}), {1, 1, 1, 1});
}

// `index` is the sprite's place in UiSprites. An index without a case leaves the layer
// transparent.
void PaintSprite(Painter& p, int index) {
    switch (index) {
        case 0: PaintGem(p); break;
        case 1: PaintKey(p); break;
        case 2: PaintStar(p); break;
        case 3: PaintFever(p); break;
        case 4: PaintMagnet(p); break;
        case 5: PaintShield(p); break;
        case 6: PaintSlowmo(p); break;
        case 7: PaintLock(p); break;
        case 8: PaintCheck(p); break;
        case 9: PaintGift(p); break;
        case 10: PaintBadge(p); break;
        case 11: PaintNone(p); break;
        default: break;
    }
}
static_assert(UiSprites::kCount == 12, "every UI sprite needs its painter in PaintSprite");
// Only these two places are checked, so reordering other names in UiSprites means reordering the
// cases by hand.
static_assert(UiSprites::IndexOf("gem") == 0 && UiSprites::IndexOf("badge") == 10, "painters follow UiSprites order");
}  // namespace

UiSpriteAtlas::UiSpriteAtlas() {
    const auto& icons = ProductIcons::Icons();
    _iconsVersion = ProductIcons::Version();
    const int cells = 1 + UiSprites::kCount + static_cast<int>(icons.size());
    // Rounds up, so a partly filled last row still gets its full height.
    const int rows = (cells + kColumns - 1) / kColumns;
    _width = kColumns * kCell;
    _height = rows * kCell;
    // Everything starts transparent, and the margins stay so because the painting below keeps
    // inside them.
    _pixels.assign(static_cast<size_t>(_width * _height * 4), 0);
    for (int y = kMargin; y < kCell - kMargin; ++y) {
        for (int x = kMargin; x < kCell - kMargin; ++x) {
            uint8_t* t = &_pixels[static_cast<size_t>((y * _width + x) * 4)];
            t[0] = t[1] = t[2] = t[3] = 255;
        }
    }
    for (int i = 0; i < UiSprites::kCount; ++i) PaintCell(1 + i, i);
    for (size_t k = 0; k < icons.size(); ++k) {
        const int cell = 1 + UiSprites::kCount + static_cast<int>(k);
        // The name is recorded before the size check so that names and cells stay in step: a
        // picture of the wrong size leaves its own cell transparent without shifting those after
        // it.
        _iconNames.push_back(icons[k].name);
        const int inner = kCell - 2 * kMargin;
        if (icons[k].rgba.size() != static_cast<size_t>(inner * inner * 4)) continue;
        const int x0 = (cell % kColumns) * kCell + kMargin;
        const int y0 = (cell / kColumns) * kCell + kMargin;
        for (int y = 0; y < inner; ++y) {
            // Rows are copied in the order they are stored, so a picture's first row lands at its
            // cell's lowest v, the bottom when drawn.
            std::copy_n(&icons[k].rgba[static_cast<size_t>(y * inner * 4)], inner * 4,
                        &_pixels[static_cast<size_t>(((y0 + y) * _width + x0) * 4)]);
        }
    }
}

const UiSpriteAtlas& UiSpriteAtlas::Shared() {
    // Painted again when the product pictures have changed (a new catalogue), for the next drawer.
    static UiSpriteAtlas atlas;
    // Assigned in place: references handed out earlier stay valid but now describe the new atlas,
    // so a texture made from the old pixels matches it only after another upload.
    if (atlas._iconsVersion != ProductIcons::Version()) atlas = UiSpriteAtlas();
    return atlas;
}

void UiSpriteAtlas::PaintCell(int cell, int sprite) {
    const int inner = kCell - 2 * kMargin;
    Painter painter(inner);
    PaintSprite(painter, sprite);
    const int x0 = (cell % kColumns) * kCell + kMargin;
    const int y0 = (cell / kColumns) * kCell + kMargin;
    // Rounds to the nearest byte, so 0.5 becomes 128; the clamp keeps values outside 0..1 from
    // wrapping round.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int y = 0; y < inner; ++y) {
        for (int x = 0; x < inner; ++x) {
            const Paint& c = painter.At(x, y);
            uint8_t* t = &_pixels[static_cast<size_t>(((y0 + y) * _width + x0 + x) * 4)];
            t[0] = byte(c.r);
            t[1] = byte(c.g);
            t[2] = byte(c.b);
            t[3] = byte(c.a);
        }
    }
}

// The whole cell, margin included, as fractions of the atlas.
Rect UiSpriteAtlas::CellUv(int cell) const {
    const float w = static_cast<float>(_width), h = static_cast<float>(_height);
    const float x = static_cast<float>((cell % kColumns) * kCell), y = static_cast<float>((cell / kColumns) * kCell);
    return Rect(x / w, y / h, static_cast<float>(kCell) / w, static_cast<float>(kCell) / h);
}

Rect UiSpriteAtlas::UvOf(int index) const {
    // Indices from 0 are the built-in sprites and those from kCount the product pictures: 12 is
    // the first picture, in cell 13, as cell 0 is the white one. Any other index gets plain white.
    if (index < 0 || index >= UiSprites::kCount + static_cast<int>(_iconNames.size())) return WhiteUv();
    // The painted area inside the margin: a quad's edge then samples transparent margin, never the
    // neighbouring cell.
    const Rect cell = CellUv(1 + index);
    const float mx = static_cast<float>(kMargin) / static_cast<float>(_width);
    const float my = static_cast<float>(kMargin) / static_cast<float>(_height);
    return Rect(cell.x + mx, cell.y + my, cell.width - 2 * mx, cell.height - 2 * my);
}

Rect UiSpriteAtlas::UvOf(std::string_view name) const {
    const int index = UiSprites::IndexOf(name);
    // A built-in name wins over a product picture of the same name, and an empty name never
    // reaches the search below.
    if (index >= 0 || name.empty()) return UvOf(index);
    for (size_t k = 0; k < _iconNames.size(); ++k) {
        if (_iconNames[k] == name) return UvOf(UiSprites::kCount + static_cast<int>(k));
    }
    // An unknown name shows as a plain rectangle in the image's colour; UiDrawer::Quad recognises
    // this exact area and draws it without sampling.
    return WhiteUv();
}

Rect UiSpriteAtlas::WhiteUv() const {
    const Rect cell = CellUv(0);
    // The middle half of the cell, a quarter in from each side, so that filtering near its edge
    // meets white and not the transparent margin.
    return Rect(cell.x + cell.width * 0.25f, cell.y + cell.height * 0.25f, cell.width * 0.5f, cell.height * 0.5f);
}

// The caller keeps x and y inside the atlas; row 0 is the row at v = 0.
UiSpriteAtlas::Texel UiSpriteAtlas::At(int x, int y) const {
    const uint8_t* t = &_pixels[static_cast<size_t>((y * _width + x) * 4)];
    return {t[0], t[1], t[2], t[3]};
}
