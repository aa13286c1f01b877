#pragma once
#include "GlProgram.h"
#include "GlProgramVariants.h"
#include "TextRenderer.h"
#include "UiSpriteAtlas.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/ui/RichText.h"
#include <GLES3/gl3.h>
#include <string>
#include <vector>

class Image;
class TextLabel;
class UIShineEffect;
struct UINode;

// Draws the UI over the scene with OpenGL ES 3.0: every enabled canvas on an active object, in
// Canvas::InDrawOrder, each canvas's objects in UIHierarchy order; on each object its Image, then its
// TextLabel. A Slider draws through the Images of its bar and fill.
//
// Images are quads tinted by their colour (a sprite of the UI atlas, or plain colour from the atlas's
// white cell), cut by their fill (horizontal and vertical shrink the quad; radial is cut per pixel,
// clockwise from the top) and rounded by their corner radius (a distance test per pixel, antialiased).
// Labels are laid out from RichText runs: each text run is a line of the TextRenderer drawn white and
// tinted, at the font size × the canvas's scale factor, rounded to whole pixels; local scales on the way
// scale the drawn quads, not the font, so a scale tween costs no new text. Runs of a line share a
// baseline; "<sprite=N>" is an atlas sprite one em square on that baseline. A label is drawn in up to
// three passes, each over the one before: its shadow (offset), its outline (the TextRenderer's ring,
// centred on each run) and its glyphs.
//
// Quads are batched until the texture changes, and a frame's quads go to GL in one upload, then one
// draw per batch. Steady frames allocate nothing: the batch and run lists
// keep their capacity and text lines come from the TextRenderer's cache.
class UiDrawer {
public:
    UiDrawer() = default;
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    // When the sprite atlas is painted: at Init, or after the first Draw. Painting takes tens of
    // milliseconds (far more in a debug build); a window that is just opening draws its first frame
    // without sprites instead, so the loading screen is up at once rather than after a black pause.
    enum class AtlasTiming { AtInit, AfterFirstFrame };

    // Builds the shader and buffers, opens the font and (by `timing`) paints the sprite atlas; needs a
    // current GL ES 3 context. False with `error()` set when the shader cannot be built. Without a font,
    // labels are skipped and `error()` says why, but images still draw. Until the atlas is painted,
    // plain-colour images and text draw and sprites (images and inline ones) are left out.
    bool Init(AtlasTiming timing = AtlasTiming::AtInit);
    void Shutdown();
    bool ready() const { return _programs.compiled() != 0; }

    // Draws the UI into the `width` × `height` pixel rectangle of the current framebuffer whose lower-left
    // corner is (x, y): the game's screen, origin bottom-left as the UI's screen rectangles are.
    void Draw(int width, int height, int x = 0, int y = 0);

    const std::string& error() const { return _error; }
    int drawCalls() const { return _drawCalls; }  // of the last Draw
    std::string VerifyUniforms() const { return _programs.VerifyUniforms(); }  // empty when right (tests)
    TextRenderer& text() { return _text; }
    bool atlasReady() const { return _atlas != nullptr; }

private:
    struct Vertex {
        float x, y;           // pixels
        float u, v;
        float r, g, b, a;
        float sx, sy, hx, hy;  // offset from the shape's centre, the shape's half size (pixels)
        float radius, radial;  // corner radius (pixels); radial fill, 1 or more = none
    };
    struct Piece {            // one run of a label, measured
        TextTexture texture;  // text runs
        TextTexture rim;      // text runs of an outlined label: the ring drawn under the glyphs
        int sprite = -1;      // sprite runs
        float width = 0, height = 0, ascent = 0;  // pixels, scaled
        float rimWidth = 0, rimHeight = 0;        // pixels, scaled: the ring's quad, centred on the glyphs'
    };
    enum class Pass { Shadow, Rim, Glyphs };
    struct Line {
        size_t first = 0, count = 0;  // pieces
        float width = 0, above = 0, below = 0;
    };
    struct Shape {            // the full rectangle a quad's rounding and radial cut refer to
        Rect rect;
        float radius = 0.0f;
        float radial = 1.0f;
    };

    void DrawNode(const UINode& node);
    void DrawGuideMask(Vector2 screen);  // the tutorial-guide overlay, when it shows
    void DrawImage(const Image& image, const UINode& node);
    void DrawLabel(const TextLabel& label, const UINode& node);
    void DrawShine(const UIShineEffect& shine, const UINode& node);  // over the image on the same object
    void Quad(const Rect& rect, const Rect& uv, const Color& color, GLuint texture, const Shape& shape);
    // A plain-colour quad whose colour runs from `left` at its left edge to `right` at its right edge.
    void QuadGradient(const Rect& rect, const Color& left, const Color& right, const Shape& shape);
    void CloseBatch();  // ends the batch of _batchTexture at the last quad so far
    void Flush();       // sends every quad so far and draws its batches
    void LoadAtlas();   // paints (once per program) and uploads the sprite atlas
    Rect WhiteUv() const;  // plain colour, from the atlas's white cell or the stand-in white texture

    GlProgramVariants _programs;
    GLuint _vao = 0, _vbo = 0, _ibo = 0, _atlasTexture = 0;
    const UiSpriteAtlas* _atlas = nullptr;  // null until LoadAtlas; _atlasTexture is plain white till then
    bool _atlasDue = false;                 // LoadAtlas at the start of the next Draw
    TextRenderer _text;
    bool _textReady = false;

    std::vector<Vertex> _vertices;
    GLuint _batchTexture = 0;
    uint32_t _batchVariant = 0;
    struct Batch {
        GLuint texture = 0;
        uint32_t variant = 0;  // of _programs
        size_t firstQuad = 0, quads = 0;
    };
    std::vector<Batch> _batches;  // closed batches of _vertices, in drawing order
    size_t _batchStart = 0;       // first vertex of the open batch
    std::vector<TextRun> _runs;
    std::vector<Piece> _pieces;
    std::vector<Line> _lines;
    std::vector<Rect> _guideHoles, _guidePieces;
    std::vector<float> _guideXs, _guideYs;
    int _width = 0, _height = 0;
    int _drawCalls = 0;
    std::string _error;
};

// The window's UI, for WindowRunOptions::drawOverlay: draws with one drawer for the whole program, made
// on the first call (the GL context current then). The first failure is said once on stderr.
void DrawUi(int width, int height, int x = 0, int y = 0);
// The window's drawer paints its sprite atlas after its first frame (UiDrawer::AtlasTiming).
void DrawUiSplashFirst(int width, int height, int x = 0, int y = 0);
// Frees that drawer's GL objects, for WindowRunOptions::releaseOverlay (while the context is current).
// A later DrawUi makes a new one.
void ReleaseUi();
