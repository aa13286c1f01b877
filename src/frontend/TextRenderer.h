#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include <GLES3/gl3.h>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

// A line of text drawn into a GL texture: straight (not premultiplied) RGBA, `width` × `height` pixels,
// row 0 at the top of the text.
struct TextTexture {
    GLuint texture = 0;  // 0 for empty text or when the font could not draw it
    int width = 0;
    int height = 0;
};

// How a line's glyphs are drawn. A bold line is emboldened from the regular face (Micro Hei has no bold
// face), a little wider than the regular one. An outline line draws only a ring `outline` pixels wide
// on each side of the glyphs' edges; it is `2 × outline` pixels wider and taller than the same line
// without one, and drawn centred under it (same text, same boldness) it rims that line's glyphs.
struct TextStyle {
    bool bold = false;
    int outline = 0;  // pixels; 0 for the glyphs themselves

    bool operator==(const TextStyle&) const = default;
};

// Text for the UI, drawn with SDL2_ttf. Every string uses WenQuanYi Micro Hei, which covers Latin and
// the game's Chinese ("钻石不足！", "等级 {0}", "满级"); DejaVu Sans stands in only when Micro Hei is not
// installed, and then Chinese glyphs draw as boxes. Sizes are in pixels.
//
// Rendered lines are cached by (text, size, colour, style), at most `capacity` of them; when the cache is full
// the line used least recently is dropped, but never one used since BeginFrame, so every texture handed
// out in a frame stays valid until the next frame begins. A cached line costs no allocation to find.
// Needs a current GL context for Render and Close.
class TextRenderer {
public:
    static constexpr size_t kDefaultCapacity = 256;
    static constexpr const char* kMicroHeiPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static constexpr const char* kDejaVuPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit TextRenderer(size_t capacity = kDefaultCapacity) : _capacity(capacity > 0 ? capacity : 1) {}
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Starts SDL2_ttf and finds the font: `fontPath` when given, else Micro Hei, else DejaVu Sans.
    // False with `error()` set when none can be opened.
    bool Open(const std::string& fontPath = {});
    void Close();
    bool isOpen() const { return !_fontPath.empty(); }
    const std::string& fontPath() const { return _fontPath; }
    const std::string& error() const { return _error; }

    void BeginFrame() { ++_frame; }
    TextTexture Render(std::string_view utf8, int pixelSize, const Color& color, TextStyle style = {});
    // Width and height in pixels of one line, as Render would draw it.
    Vector2 Measure(std::string_view utf8, int pixelSize, TextStyle style = {});
    int LineHeight(int pixelSize);  // pixels from one baseline to the next
    int Ascent(int pixelSize);      // pixels from the top of a line to its baseline

    size_t cachedLines() const { return _lines.size(); }
    uint64_t rendersSoFar() const { return _renders; }  // lines actually drawn (cache misses)

private:
    struct Line {
        std::string text;
        int size = 0;
        uint32_t rgba = 0;
        TextStyle style;
        TextTexture texture;
        uint64_t lastUse = 0;    // order of use, for least-recently-used eviction
        int64_t lastFrame = 0;   // frame of the last use: lines used this frame are never evicted
    };
    struct SizedFont {
        int size = 0;
        TextStyle style;
        TTF_Font* font = nullptr;
    };

    TTF_Font* FontAt(int pixelSize, TextStyle style = {});
    TextTexture Draw(TTF_Font* font, const Color& color);  // draws _scratch
    void EvictToFit();  // frees least recently used lines until one more fits, sparing this frame's
    const char* Terminated(std::string_view text);  // _scratch holding text, NUL-terminated

    size_t _capacity;
    std::unordered_map<uint64_t, Line> _lines;  // by hash of (text, size, colour); a collision redraws
    std::vector<SizedFont> _fonts;
    std::string _fontPath;
    std::string _error;
    std::string _scratch;
    bool _ttfStarted = false;
    int64_t _frame = 1;
    uint64_t _uses = 0;
    uint64_t _renders = 0;
};
