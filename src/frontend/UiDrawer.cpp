#include "UiDrawer.h"
#include "GlStateCache.h"
#include "platform/ui/GuideOverlay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIShineEffect.h"
#include "platform/ui/UIHierarchy.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include "platform/scene/Debug.h"
#include <memory>

namespace {
constexpr size_t kMaxQuads = 2048;  // sent at once; a frame with more sends them as it goes
constexpr GLuint kAttribShape = 4;
constexpr GLuint kAttribExtra = 5;
enum UiUniform : size_t { kScreen, kTexture };

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec2 aExtra;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec2 vExtra;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vExtra = aExtra;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vShape: this pixel's offset from the shape's centre and the shape's half size, in pixels. vExtra.x is
// the corner radius, vExtra.y the radial fill (clockwise from the top; 1 or more cuts nothing).
// TEXTURED, ROUNDED and RADIAL compile the texture's sampling, the corners' rounding and the radial cut
// in (GlProgramVariants): a plain panel samples nothing (the atlas's white cell is white), most quads
// (glyphs, sprites, square panels) need neither of the others, and on a software rasteriser a branch
// costs its code for every pixel whichever way it goes.
const char* kFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec2 vExtra;
out vec4 fragColor;
void main() {
#if TEXTURED == 1
    vec4 c = texture(uTexture, vUv) * vColor;
#else
    vec4 c = vColor;
#endif
#if ROUNDED == 1
    float r = min(vExtra.x, min(vShape.z, vShape.w));
    if (r > 0.0) {
        vec2 q = abs(vShape.xy) - vShape.zw + vec2(r);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
#endif
#if RADIAL == 1
    if (vExtra.y < 1.0) {
        float t = atan(vShape.x, vShape.y) / 6.28318531;
        if (t < 0.0) t += 1.0;
        if (t >= vExtra.y) discard;
    }
#endif
    fragColor = c;
}
)";

Color WithAlpha(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// A square of `side` pixels centred in `r`.
Rect Fitted(const Rect& r, float side) {
    return Rect(r.center().x - side * 0.5f, r.center().y - side * 0.5f, side, side);
}
}  // namespace

UiDrawer::~UiDrawer() { Shutdown(); }

bool UiDrawer::Init(AtlasTiming timing) {
    Shutdown();
    _error.clear();
    if (!_programs.Init("ui", kVertex, kFragment, {{"TEXTURED", 1}, {"ROUNDED", 1}, {"RADIAL", 1}}, {"uScreen", "uTexture"})) {
        _error = _programs.error();
        return false;
    }

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    GlStateCache& gl = GlStateCache::Current();
    gl.BindVertexArray(_vao);
    gl.BindArrayBuffer(_vbo);
    constexpr GLsizei stride = sizeof(Vertex);
    auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glVertexAttribPointer(GlProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
    glVertexAttribPointer(GlProgram::kAttribUv, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
    glVertexAttribPointer(GlProgram::kAttribColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, r)));
    glVertexAttribPointer(kAttribShape, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, sx)));
    glVertexAttribPointer(kAttribExtra, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, radius)));
    for (GLuint a : {GlProgram::kAttribPosition, GlProgram::kAttribUv, GlProgram::kAttribColor, kAttribShape, kAttribExtra}) {
        glEnableVertexAttribArray(a);
    }
    std::vector<GLushort> indices;
    indices.reserve(kMaxQuads * 6);
    for (size_t q = 0; q < kMaxQuads; ++q) {
        const auto base = static_cast<GLushort>(q * 4);
        for (GLushort i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<GLushort>(base + i));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(), GL_STATIC_DRAW);

    // A white texel stands in for the atlas until it is painted: plain-colour quads draw from it alike.
    glGenTextures(1, &_atlasTexture);
    gl.BindTexture2D(_atlasTexture);
    const uint8_t white[4] = {255, 255, 255, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    _atlas = nullptr;
    _atlasDue = false;
    if (timing == AtlasTiming::AtInit) LoadAtlas();

    _vertices.reserve(kMaxQuads * 4);
    _batches.reserve(256);
    _runs.reserve(16);
    _pieces.reserve(16);
    _lines.reserve(4);
    _textReady = _text.Open();
    if (!_textReady) _error = _text.error();
    return true;
}

void UiDrawer::LoadAtlas() {
    _atlas = &UiSpriteAtlas::Shared();
    _atlasDue = false;
    GlStateCache::Current().BindTexture2D(_atlasTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _atlas->width(), _atlas->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, _atlas->pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Rect UiDrawer::WhiteUv() const { return _atlas != nullptr ? _atlas->WhiteUv() : Rect(0, 0, 1, 1); }

void UiDrawer::Shutdown() {
    _text.Close();
    _textReady = false;
    _programs.Release();
    GlStateCache& gl = GlStateCache::Current();
    if (_vao != 0) glDeleteVertexArrays(1, &_vao);
    gl.Deleted(GlStateCache::Object::VertexArray, _vao);
    for (GLuint* buffer : {&_vbo, &_ibo}) {
        if (*buffer != 0) glDeleteBuffers(1, buffer);
        gl.Deleted(GlStateCache::Object::Buffer, *buffer);
    }
    if (_atlasTexture != 0) glDeleteTextures(1, &_atlasTexture);
    gl.Deleted(GlStateCache::Object::Texture, _atlasTexture);
    _vao = _vbo = _ibo = _atlasTexture = 0;
    _atlas = nullptr;
    _atlasDue = false;
    _vertices.clear();
    _batches.clear();
    _batchStart = 0;
}

void UiDrawer::Draw(int width, int height, int x, int y) {
    _drawCalls = 0;
    if (!ready() || width <= 0 || height <= 0) return;
    if (_atlasDue) LoadAtlas();
    if (_atlas == nullptr) _atlasDue = true;  // this frame goes out without sprites; the next has them
    _width = width;
    _height = height;
    _text.BeginFrame();
    GlStateCache& gl = GlStateCache::Current();
    gl.Viewport(x, y, width, height);
    gl.SetEnabled(GL_DEPTH_TEST, false);
    gl.SetEnabled(GL_CULL_FACE, false);
    gl.DepthMask(false);
    gl.SetEnabled(GL_BLEND, true);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.ActiveTexture(0);
    gl.BindVertexArray(_vao);

    const Vector2 screen(static_cast<float>(width), static_cast<float>(height));
    const GuideOverlay& guide = GuideOverlay::Shared();
    bool guideDrawn = !guide.IsShowing();
    for (const Canvas* canvas : Canvas::InDrawOrder()) {
        if (!guideDrawn && canvas->sortingOrder > guide.sortingOrder) {
            DrawGuideMask(screen);
            guideDrawn = true;
        }
        UIHierarchy::Walk(*canvas, screen, [this](const UINode& node) { DrawNode(node); });
    }
    if (!guideDrawn) DrawGuideMask(screen);
    Flush();
    // The state stays as the UI set it (see GlStateCache): the next pass sets what it needs.
}

void UiDrawer::DrawGuideMask(Vector2 screen) {
    const GuideOverlay& guide = GuideOverlay::Shared();
    guide.MaskPieces(screen, _guideHoles, _guideXs, _guideYs, _guidePieces);
    for (const Rect& piece : _guidePieces) {
        Shape shape;
        shape.rect = piece;
        Quad(piece, WhiteUv(), guide.maskColor, _atlasTexture, shape);
    }
}

void UiDrawer::DrawNode(const UINode& node) {
    if (node.alpha <= 0.0f) return;
    for (const auto& c : node.object->components()) {
        if (!c->enabled() || c->destroyRequested()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get())) {
            DrawImage(*image, node);
        } else if (const auto* label = dynamic_cast<const TextLabel*>(c.get())) {
            DrawLabel(*label, node);
        } else if (const auto* shine = dynamic_cast<const UIShineEffect*>(c.get())) {
            DrawShine(*shine, node);
        }
    }
}

void UiDrawer::DrawImage(const Image& image, const UINode& node) {
    const Color color = WithAlpha(image.color, node.alpha);
    if (color.a <= 0.0f) return;
    Rect rect = node.placement.rect;
    const bool hasSprite = !image.sprite.empty();
    if (hasSprite && _atlas == nullptr) return;
    if (hasSprite && image.preserveAspect) rect = Fitted(rect, std::min(rect.width, rect.height));
    Rect uv = hasSprite ? _atlas->UvOf(image.sprite) : WhiteUv();

    Shape shape;
    shape.rect = rect;
    shape.radius = image.cornerRadius * std::min(node.placement.scale.x, node.placement.scale.y);
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    switch (image.fillMethod) {
        case FillMethod::None: break;
        case FillMethod::Horizontal:
            rect.width *= fill;
            if (hasSprite) uv.width *= fill;
            break;
        case FillMethod::Vertical:
            rect.height *= fill;
            if (hasSprite) uv.height *= fill;
            break;
        case FillMethod::Radial360: shape.radial = fill; break;
    }
    if (rect.width <= 0.0f || rect.height <= 0.0f || shape.radial <= 0.0f) return;
    Quad(rect, uv, color, _atlasTexture, shape);
}

// The band is two soft halves (clear at its edges, the shine colour at its middle), each a quad whose
// colour the vertices blend, kept inside the image's rounded rectangle by the image's own shape.
void UiDrawer::DrawShine(const UIShineEffect& shine, const UINode& node) {
    const Image* image = node.object->GetComponent<Image>();
    if (image == nullptr || !image->enabled()) return;
    const Color color = WithAlpha(shine.color, node.alpha * image->color.a);
    if (color.a <= 0.0f) return;
    const Rect& rect = node.placement.rect;
    float left = 0.0f, width = 0.0f;
    shine.Band(rect.x, rect.width, left, width);
    Shape shape;
    shape.rect = rect;
    shape.radius = image->cornerRadius * std::min(node.placement.scale.x, node.placement.scale.y);
    const float mid = left + width * 0.5f;
    const Color clear = WithAlpha(color, 0.0f);
    // One half ramps from c0 at a to c1 at b; the part outside the image is cut off.
    auto half = [&](float a, float b, const Color& c0, const Color& c1) {
        const float x0 = std::max(a, rect.x), x1 = std::min(b, rect.xMax());
        if (x1 <= x0 || b <= a) return;
        auto at = [&](float x) { return Color::Lerp(c0, c1, (x - a) / (b - a)); };
        QuadGradient(Rect(x0, rect.y, x1 - x0, rect.height), at(x0), at(x1), shape);
    };
    half(left, mid, clear, color);
    half(mid, left + width, color, clear);
}

void UiDrawer::DrawLabel(const TextLabel& label, const UINode& node) {
    if (!_textReady || label.text.empty()) return;
    const Color color = WithAlpha(label.color, node.alpha);
    if (color.a <= 0.0f) return;
    const float canvasScale = node.canvasScale > 0.0f ? node.canvasScale : 1.0f;
    const Vector2 local(node.placement.scale.x / canvasScale, node.placement.scale.y / canvasScale);
    auto pixelSize = [&](float size) { return std::max(1, static_cast<int>(std::lround(size * canvasScale))); };

    // Measure: pieces and lines.
    RichText::Parse(label.text, label.fontSize, _runs);
    _pieces.clear();
    _lines.clear();
    _lines.push_back({});
    auto closeLine = [&](float size) {
        Line& l = _lines.back();
        if (l.above + l.below <= 0.0f) {  // an empty line is as tall as the font
            const int px = pixelSize(size);
            l.above = static_cast<float>(_text.Ascent(px)) * local.y;
            l.below = static_cast<float>(_text.LineHeight(px) - _text.Ascent(px)) * local.y;
        }
    };
    const Color outline = WithAlpha(label.outlineColor, node.alpha);
    // The ring's width in whole pixels of the font: at least one, so a thin rim at a small scale still shows.
    const int rimPixels = outline.a > 0.0f && label.outlineWidth > 0.0f
                              ? std::max(1, static_cast<int>(std::lround(label.outlineWidth * canvasScale)))
                              : 0;
    const TextStyle glyphs{label.bold, 0};
    const TextStyle rim{label.bold, rimPixels};
    for (const TextRun& run : _runs) {
        if (run.kind == TextRun::Kind::LineBreak) {
            closeLine(run.size);
            _lines.push_back({_pieces.size(), 0, 0, 0, 0});
            continue;
        }
        Piece p;
        if (run.kind == TextRun::Kind::Text) {
            const int px = pixelSize(run.size);
            p.texture = _text.Render(run.text, px, Color::white(), glyphs);
            if (p.texture.texture == 0) continue;
            p.width = static_cast<float>(p.texture.width) * local.x;
            p.height = static_cast<float>(p.texture.height) * local.y;
            p.ascent = static_cast<float>(_text.Ascent(px)) * local.y;
            if (rimPixels > 0) {
                p.rim = _text.Render(run.text, px, Color::white(), rim);
                p.rimWidth = static_cast<float>(p.rim.width) * local.x;
                p.rimHeight = static_cast<float>(p.rim.height) * local.y;
            }
        } else {
            const float side = run.size * canvasScale;
            p.sprite = run.sprite;
            p.width = side * local.x;
            p.height = side * local.y;
            p.ascent = 0.83f * p.height;  // sits on the baseline like a capital, a little below it
        }
        Line& l = _lines.back();
        ++l.count;
        l.width += p.width;
        l.above = std::max(l.above, p.ascent);
        l.below = std::max(l.below, p.height - p.ascent);
        _pieces.push_back(p);
    }
    closeLine(label.fontSize);

    // Place: the block in the rectangle, each line by the alignment, pieces on their line's baseline.
    float total = 0.0f;
    for (const Line& l : _lines) total += l.above + l.below;
    const Rect& r = node.placement.rect;
    const int column = static_cast<int>(label.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(label.alignment) / 3;     // 0 top, 1 middle, 2 bottom
    const float blockTop = row == 0 ? r.yMax() : row == 1 ? r.center().y + total * 0.5f : r.y + total;
    auto place = [&](Vector2 offset, const Color& tint, Pass pass) {
        float top = blockTop + offset.y;
        for (const Line& l : _lines) {
            const float baseline = top - l.above;
            float x = offset.x + (column == 0 ? r.x : column == 1 ? r.center().x - l.width * 0.5f : r.xMax() - l.width);
            for (size_t i = l.first; i < l.first + l.count; ++i) {
                const Piece& p = _pieces[i];
                Shape s;
                if (p.sprite >= 0) {
                    s.rect = Rect(x, baseline + p.ascent - p.height, p.width, p.height);
                    if (pass == Pass::Glyphs && _atlas != nullptr) Quad(s.rect, _atlas->UvOf(p.sprite), Color(1, 1, 1, tint.a), _atlasTexture, s);
                } else {
                    // Whole pixels keep the glyphs as sharp as SDL_ttf drew them; texture rows run top-down.
                    const Rect glyphRect(std::round(x), std::round(baseline + p.ascent - p.height), p.width, p.height);
                    const bool rimmed = p.rim.texture != 0 && pass != Pass::Glyphs;
                    if (rimmed) {
                        // The ring is centred on the glyphs; its size is the glyphs' plus twice its width.
                        s.rect = Rect(glyphRect.x - std::round((p.rimWidth - p.width) * 0.5f),
                                      glyphRect.y - std::round((p.rimHeight - p.height) * 0.5f), p.rimWidth, p.rimHeight);
                        Quad(s.rect, Rect(0, 1, 1, -1), tint, p.rim.texture, s);
                    }
                    if (pass != Pass::Rim) {
                        s.rect = glyphRect;
                        Quad(s.rect, Rect(0, 1, 1, -1), tint, p.texture.texture, s);
                    }
                }
                x += p.width;
            }
            top -= l.above + l.below;
        }
    };
    const Color shadow = WithAlpha(label.shadowColor, node.alpha);
    if (shadow.a > 0.0f) {
        place(Vector2(label.shadowOffset.x * node.placement.scale.x, label.shadowOffset.y * node.placement.scale.y), shadow, Pass::Shadow);
    }
    if (rimPixels > 0) place(Vector2(0.0f, 0.0f), outline, Pass::Rim);
    place(Vector2(0.0f, 0.0f), color, Pass::Glyphs);
}

void UiDrawer::Quad(const Rect& rect, const Rect& uv, const Color& color, GLuint texture, const Shape& shape) {
    if (_vertices.size() + 4 > kMaxQuads * 4) Flush();
    const Vector2 centre = shape.rect.center();
    const float hx = shape.rect.width * 0.5f, hy = shape.rect.height * 0.5f;
    // The shader's options this quad needs: the rounding when its radius reaches the pixels, the cut
    // when it cuts anything.
    const bool rounded = std::min(shape.radius, std::min(hx, hy)) > 0.0f;
    const bool radial = shape.radial < 1.0f;
    const bool plain = texture == _atlasTexture && uv == WhiteUv();
    const uint32_t variant = _programs.Key({plain ? 0u : 1u, rounded ? 1u : 0u, radial ? 1u : 0u});
    if (texture != _batchTexture || variant != _batchVariant || _vertices.size() == _batchStart) {
        CloseBatch();
        _batchTexture = texture;
        _batchVariant = variant;
    }
    const float xs[4] = {rect.x, rect.xMax(), rect.xMax(), rect.x};
    const float ys[4] = {rect.y, rect.y, rect.yMax(), rect.yMax()};
    const float us[4] = {uv.x, uv.xMax(), uv.xMax(), uv.x};
    const float vs[4] = {uv.y, uv.y, uv.yMax(), uv.yMax()};
    for (int i = 0; i < 4; ++i) {
        _vertices.push_back({xs[i], ys[i], us[i], vs[i], color.r, color.g, color.b, color.a, xs[i] - centre.x,
                             ys[i] - centre.y, hx, hy, shape.radius, shape.radial});
    }
}

void UiDrawer::QuadGradient(const Rect& rect, const Color& left, const Color& right, const Shape& shape) {
    Quad(rect, WhiteUv(), left, _atlasTexture, shape);
    const size_t first = _vertices.size() - 4;  // after Quad: it may have flushed the batch
    for (size_t i : {first + 1, first + 2}) {  // the right-hand corners
        _vertices[i].r = right.r;
        _vertices[i].g = right.g;
        _vertices[i].b = right.b;
        _vertices[i].a = right.a;
    }
}

void UiDrawer::CloseBatch() {
    if (_vertices.size() > _batchStart) {
        _batches.push_back({_batchTexture, _batchVariant, _batchStart / 4, (_vertices.size() - _batchStart) / 4});
    }
    _batchStart = _vertices.size();
}

// Every quad so far in one upload, then a draw per batch: its texture and its run of the quads. The
// index buffer holds the quads in order, so a batch's indices start at its first quad's.
void UiDrawer::Flush() {
    CloseBatch();
    if (_vertices.empty()) return;
    GlStateCache& gl = GlStateCache::Current();
    gl.BindArrayBuffer(_vbo);
    // New storage each time (the driver's, once a frame): writing into storage that draws still queued
    // may read would make a software rasteriser finish them first.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(), GL_STREAM_DRAW);
    for (const Batch& batch : _batches) {
        GlProgramVariants::Variant* program = _programs.Get(batch.variant);
        if (program == nullptr) continue;
        program->program.Use();
        program->program.Set((*program)[kScreen], static_cast<float>(_width), static_cast<float>(_height));
        program->program.Set((*program)[kTexture], 0);
        gl.BindTexture2D(batch.texture);
        const auto offset = static_cast<uintptr_t>(batch.firstQuad * 6 * sizeof(GLushort));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quads * 6), GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(offset));
        ++_drawCalls;
    }
    _batches.clear();
    _vertices.clear();
    _batchStart = 0;
}

namespace {
std::unique_ptr<UiDrawer> g_drawer;
bool g_failed = false;

void DrawWith(UiDrawer::AtlasTiming timing, int width, int height, int x, int y) {
    if (g_failed) return;
    if (!g_drawer) {
        g_drawer = std::make_unique<UiDrawer>();
        if (!g_drawer->Init(timing)) {
            Debug::Problem("the UI cannot be drawn: " + g_drawer->error());
            g_drawer.reset();
            g_failed = true;
            return;
        }
        if (!g_drawer->error().empty()) Debug::Problem(g_drawer->error() + "; the UI's texts are not drawn");
    }
    g_drawer->Draw(width, height, x, y);
}
}  // namespace

void DrawUi(int width, int height, int x, int y) { DrawWith(UiDrawer::AtlasTiming::AtInit, width, height, x, y); }

void DrawUiSplashFirst(int width, int height, int x, int y) {
    DrawWith(UiDrawer::AtlasTiming::AfterFirstFrame, width, height, x, y);
}

void ReleaseUi() {
    g_drawer.reset();
    g_failed = false;
}
